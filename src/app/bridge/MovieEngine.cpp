/*
 * Starts a movie through the current host and hands its end to the delegate. Playing registers the
 * engine with MovieEngineManager, the end report comes back through that registration, and stop()
 * withdraws it. Engine and delegate hold raw pointers to each other, which setDelegate() and both
 * destructors keep matched.
 */
#include "app/bridge/MovieEngine.hpp"

#include "app/bridge/MovieEngineManager.hpp"
#include "engine/base/Log.hpp"
#include "host/Host.hpp"

#include <cstdint>

MovieEngineDelegate::~MovieEngineDelegate()
{
    if (m_movieEngine) m_movieEngine->setDelegate(nullptr);
}

engine::RefPtr<MovieEngine> MovieEngine::create() { return engine::makeRef<MovieEngine>(); }

MovieEngine::~MovieEngine()
{
    // Clears the delegate's back pointer, which ~MovieEngineDelegate() would otherwise follow to a
    // destroyed engine.
    setDelegate(nullptr);
    // An engine that goes away with its movie still on screen takes it off (where the host can).
    stop();
}

void MovieEngine::setDelegate(MovieEngineDelegate* delegate)
{
    if (m_delegate == delegate) return;
    // Without this, the old delegate's destructor would still call setDelegate(nullptr) here and
    // drop the delegate that replaced it.
    if (m_delegate && m_delegate->m_movieEngine == this) m_delegate->m_movieEngine = nullptr;
    m_delegate = delegate;
    if (m_delegate) {
        // A delegate follows one engine at a time; leave the previous one first.
        if (m_delegate->m_movieEngine) m_delegate->m_movieEngine->setDelegate(nullptr);
        m_delegate->m_movieEngine = this;
    }
}

void MovieEngine::playWithContentsOfFile(const std::string& path)
{
    engine::log("path:%s", path.c_str());
    // Registered before the host is asked, so an end reported from within playMovie() already
    // finds this engine.
    MovieEngineManager::sharedMovieEngineManager()->setPendingEngine(this);
    host::Host* h = host::Host::current();
    if (!h) {
        engine::log("[Error] -- no host to play the movie: %s, nothing played", path.c_str());
        return;
    }
    host::MovieHandles handles;
    handles.engine = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(this));
    handles.delegate = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(m_delegate));
    h->playMovie(path, handles);
}

void MovieEngine::stop()
{
    MovieEngineManager* manager = MovieEngineManager::sharedMovieEngineManager();
    // If another engine has played since, the movie on screen belongs to that one and must not be
    // stopped from here.
    if (manager->getPendingEngine() != this) return;
    manager->withdrawEngine(this);
    if (host::Host* h = host::Host::current()) h->stopMovie();
}

void MovieEngine::movieDidFinishPlaying()
{
    engine::log("MovieEngine::movieDidFinishPlaying()");
    if (m_delegate) m_delegate->movieEngineDidStoped(this);
}
