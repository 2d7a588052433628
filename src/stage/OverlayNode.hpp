// OverlayNode: a screen-sized black cover that claims every touch while shown, laid over a screen
// that is changing scenes so that nothing below reacts. show(false) keeps it invisible (opacity 0)
// and still blocking. Its touch handler lives with the node on screen: dismiss() (or the scene
// leaving the screen) ends the blocking; a forgotten overlay can never freeze another scene.
#pragma once

#include "engine/scene/LayerColor.hpp"

class OverlayNode : public engine::LayerColor {
public:
    static constexpr int kTouchPriority = -128;
    static constexpr float kFadeSeconds = 0.3f;

    // Black at opacity 0, positioned by its anchor; the caller sizes and centres it.
    static engine::RefPtr<OverlayNode> create();
    bool init();

    void show(bool fade);
    void dismiss();

    bool touchBegan(engine::Touch* touch) override;

protected:
    OverlayNode() = default;
};

// Gives `layer` its own one-by-one touch handler at `priority`, swallowing every touch it claims.
// Registered now, it is served before the menus of the screen below that registered earlier at the
// same priority; it leaves the dispatcher with the layer or on setTouchEnabled(false).
void claimTouches(engine::Layer& layer, int priority);
