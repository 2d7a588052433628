// OverlayNode: blocking goes through the layer's own touch registration (priority -128,
// swallowing), registered when shown and dropped on exit, so it is served before the menus of the
// screen below, which registered earlier at the same priority.
#include "stage/OverlayNode.hpp"

#include "engine/actions/IntervalActions.hpp"

engine::RefPtr<OverlayNode> OverlayNode::create()
{
    return engine::adoptIfInit(new OverlayNode(), &OverlayNode::init);
}

bool OverlayNode::init()
{
    if (!initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    ignoreAnchorPointForPosition(false);
    return true;
}

void OverlayNode::show(bool fade)
{
    if (fade) runAction(engine::FadeIn::create(kFadeSeconds).get());
    claimTouches(*this, kTouchPriority);
}

void OverlayNode::dismiss()
{
    setTouchEnabled(false);
    removeFromParent();
}

void claimTouches(engine::Layer& layer, int priority)
{
    layer.setTouchMode(engine::Layer::TouchMode::OneByOne);
    layer.setTouchPriority(priority);
    layer.setSwallowsTouches(true);
    layer.setTouchEnabled(true);
}

bool OverlayNode::touchBegan(engine::Touch* touch)
{
    (void)touch;
    return true;
}
