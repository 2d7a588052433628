/*
 * Ties a node's touch and key handling to its time in the running tree. The setters store what is
 * wanted (m_touchEnabled, m_keypadEnabled), while m_touchRegistered and m_keypadRegistered store
 * what the dispatchers have been given. onEnter brings the two into line, and onExit and the
 * destructor undo it. A change made while the layer is registered is passed on at once; otherwise
 * it waits for onEnter.
 */
#include "engine/scene/Layer.hpp"

#include "engine/input/TouchDispatcher.hpp"
#include "engine/scene/GLView.hpp"

namespace engine {

RefPtr<Layer> Layer::create()
{
    return adoptIfInit(new Layer(), &Layer::init);
}

bool Layer::init()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(GLView::shared().getVisibleSize());
    return true;
}

Layer::~Layer()
{
    // The dispatchers were handed this raw pointer, so it has to be withdrawn before the memory
    // goes. After a normal onExit both flags are already false and nothing happens here.
    unregisterFromTouchDispatcher();
    if (m_keypadRegistered) KeyDispatcher::shared().removeHandler(this);
}

void Layer::registerWithTouchDispatcher()
{
    auto& dispatcher = TouchDispatcher::shared();
    if (m_touchMode == TouchMode::OneByOne)
        dispatcher.addClaimingHandler(this, m_touchPriority, m_swallowsTouches);
    else
        dispatcher.addStandardHandler(this, m_touchPriority);
}

void Layer::unregisterFromTouchDispatcher()
{
    if (!m_touchRegistered) return;
    m_touchRegistered = false;
    auto& dispatcher = TouchDispatcher::shared();
    // Both kinds are removed because m_touchMode cannot tell which one was added: setTouchMode has
    // already stored the new mode by now, and a subclass may register differently.
    dispatcher.removeClaimingHandler(this);
    dispatcher.removeStandardHandler(this);
}

void Layer::reregisterIfActive()
{
    if (!m_touchRegistered) return;
    unregisterFromTouchDispatcher();
    registerWithTouchDispatcher();
    // Set again by hand: the unregister call cleared the flag and registerWithTouchDispatcher
    // leaves it alone.
    m_touchRegistered = true;
}

void Layer::setTouchEnabled(bool enabled)
{
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
        m_touchRegistered = true;
    } else {
        unregisterFromTouchDispatcher();
    }
}

void Layer::setTouchMode(TouchMode mode)
{
    if (m_touchMode == mode) return;
    m_touchMode = mode;
    reregisterIfActive();
}

void Layer::setTouchPriority(int priority)
{
    if (m_touchPriority == priority) return;
    m_touchPriority = priority;
    if (m_touchRegistered) {
        // Changes the priority in place, without a new registration, under both handler bases as
        // either may be in use.
        TouchDispatcher::shared().setPriority(static_cast<TouchHandler*>(this), priority);
        TouchDispatcher::shared().setPriority(static_cast<TouchesHandler*>(this), priority);
    }
}

void Layer::setSwallowsTouches(bool swallows)
{
    if (m_swallowsTouches == swallows) return;
    m_swallowsTouches = swallows;
    reregisterIfActive();
}

void Layer::setKeypadEnabled(bool enabled)
{
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!isRunning()) return;
    if (enabled && !m_keypadRegistered) {
        KeyDispatcher::shared().addHandler(this);
        m_keypadRegistered = true;
    } else if (!enabled && m_keypadRegistered) {
        KeyDispatcher::shared().removeHandler(this);
        m_keypadRegistered = false;
    }
}

void Layer::onEnter()
{
    // Register before the children do, so that children (menus) are served before their layer
    // at equal priority.
    if (m_touchEnabled && !m_touchRegistered) {
        registerWithTouchDispatcher();
        m_touchRegistered = true;
    }
    if (m_keypadEnabled && !m_keypadRegistered) {
        KeyDispatcher::shared().addHandler(this);
        m_keypadRegistered = true;
    }
    Node::onEnter();
}

void Layer::onExit()
{
    unregisterFromTouchDispatcher();
    if (m_keypadRegistered) {
        KeyDispatcher::shared().removeHandler(this);
        m_keypadRegistered = false;
    }
    Node::onExit();
}

} // namespace engine
