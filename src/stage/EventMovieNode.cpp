/*
 * Puts a centred layer over the stage, hands a movie file to the engine and waits for one of two
 * endings: a finished touch or the engine's stop report. Both lead to dismiss(), where m_dismissed
 * lets only the first one through. show() needs a successful init, because it plays through the
 * engine made there.
 */
#include "stage/EventMovieNode.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "stage/OverlayNode.hpp"
#include "story/script/StoryAssets.hpp"

engine::RefPtr<EventMovieNode> EventMovieNode::createWithMovieId(int movieId)
{
    return engine::adoptIfInit(new EventMovieNode(), &EventMovieNode::initWithMovieId, movieId);
}

bool EventMovieNode::initWithMovieId(int movieId)
{
    if (!Layer::init()) return false;
    m_movieId = movieId;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Size size = engine::Director::shared().getVisibleSize();
    setPosition(size.width / 2, size.height / 2);
    m_engine = MovieEngine::create();
    if (!m_engine) return false;
    m_engine->setDelegate(this);
    return true;
}

EventMovieNode::~EventMovieNode()
{
    // Init can fail before m_engine is set, hence the test. Clearing the delegate keeps an engine
    // that outlives this layer from calling a destroyed object.
    if (m_engine) m_engine->setDelegate(nullptr);
}

std::string EventMovieNode::moviePath(int movieId)
{
    return StoryAssets::kMovie.path(movieId);
}

void EventMovieNode::show()
{
    claimTouches(*this, kTouchPriority);
    m_engine->playWithContentsOfFile(moviePath(m_movieId));
}

void EventMovieNode::dismiss()
{
    if (m_dismissed) return;
    m_dismissed = true;
    // A completion that arrives after a tap must not end the story's wait a second time.
    m_engine->setDelegate(nullptr);
    setTouchEnabled(false);
    // The delegate may drop its reference during the callback and removeFromParent() gives up the
    // parent's, so this one keeps the layer alive until the end.
    engine::RefPtr<EventMovieNode> keepAlive(this);
    if (m_delegate) m_delegate->eventMovieNodeDidFinished(this);
    removeFromParent();
}

void EventMovieNode::movieEngineDidStoped(MovieEngine* engine)
{
    (void)engine;
    dismiss();
}

bool EventMovieNode::touchBegan(engine::Touch* touch)
{
    (void)touch;
    return true;
}

void EventMovieNode::touchEnded(engine::Touch* touch)
{
    (void)touch;
    dismiss();
}
