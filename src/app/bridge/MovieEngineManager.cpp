/*
 * Holds the one engine whose movie end is awaited, as a borrowed pointer and a flag that change
 * together under one mutex. Playing another movie replaces the entry, so an end report goes to the
 * latest engine.
 */
#include "app/bridge/MovieEngineManager.hpp"

#include "app/bridge/MovieEngine.hpp"

MovieEngineManager* MovieEngineManager::sharedMovieEngineManager()
{
    static MovieEngineManager manager;
    return &manager;
}

void MovieEngineManager::setPendingEngine(MovieEngine* engine)
{
    std::lock_guard lock(m_mutex);
    m_engine = engine;
    m_pending = engine != nullptr;
}

void MovieEngineManager::withdrawEngine(MovieEngine* engine)
{
    std::lock_guard lock(m_mutex);
    if (m_engine != engine) return;
    m_engine = nullptr;
    m_pending = false;
}

MovieEngine* MovieEngineManager::getPendingEngine()
{
    std::lock_guard lock(m_mutex);
    return m_pending ? m_engine : nullptr;
}

bool MovieEngineManager::isCompletionPending()
{
    std::lock_guard lock(m_mutex);
    return m_pending;
}

void MovieEngineManager::movieFinishPlay()
{
    std::lock_guard lock(m_mutex);
    if (!m_pending || !m_engine) return;
    // Cleared before the callback, so a movie the delegate starts from inside it stays pending
    // afterwards. The recursive mutex lets that nested setPendingEngine() call through.
    m_pending = false;
    // Keep the engine alive through its delegate's callback: the delegate usually drops it.
    engine::RefPtr<MovieEngine> engine(m_engine);
    m_engine = nullptr;
    engine->movieDidFinishPlaying();
}
