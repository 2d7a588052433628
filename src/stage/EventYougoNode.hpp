// EventYougoNode: the glossary popup, a card with a word's name, reading and explanation (row of
// 用語辞典) over a black shade of 100. Whoever shows a coloured word opens it: the story's text
// window, and the panels that take the window's place.
// While it is open it claims every touch (priority -128, registered by show() and dropped when it
// leaves the screen, so a popup that goes with its scene never blocks another); its close button
// sits in a menu at -129 and is served first. The close button, a touch that ends outside the
// card, or Enter at a desk close it (sound 3, 0.2 s fade); a touch that ends on the card does not.
// Explanations may write "&lt;", "&gt;" and "<br/>" for "<", ">" and a line break.
#pragma once

#include "engine/scene/LayerRGBA.hpp"

#include <string>

namespace engine {
class MenuItem;
class Menu;
}

class EventYougoNode : public engine::LayerRGBA {
public:
    enum Tag { kTagShade = 0, kTagCloseMenu = 1, kTagCard = 10, kTagName = 20, kTagReading = 21, kTagText = 22 };
    static constexpr int kTouchPriority = -128;
    static constexpr int kCloseMenuPriority = -129;
    static constexpr std::uint8_t kShadeOpacity = 100;
    static constexpr float kShadeFactor = 0.39215687f;   // keeps the shade at 100 of 255
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr int kShowSound = 7;
    static constexpr int kCloseSound = 3;
    static constexpr float kPictureScale = 0.375f;
    static constexpr float kNameScale = 0.65f, kReadingScale = 0.33f, kTextScale = 0.47f;
    static constexpr float kTextLeftFromCentre = 113;
    static constexpr float kNameTop = 200, kTextTop = 170;
    static constexpr float kCloseFromCentreX = 120, kCloseFromCentreY = 85;

    // None, with an "[Error] -- " line, when the glossary has no row `id`.
    static engine::RefPtr<EventYougoNode> createWithYougoId(int id);
    virtual bool initWithYougoId(int id);

    // "&lt;" → "<", "&gt;" → ">", then "<br/>" → a line break.
    static std::string explanationText(const std::string& text);

    void show();
    void onClose(engine::MenuItem* item);
    void dismiss();
    void endDismissAnimation();
    int getYougoId() const { return m_yougoId; }
    engine::Menu* getCloseMenu() const;

    void setOpacity(std::uint8_t opacity) override;
    std::uint8_t getOpacity() const override { return m_opacity; }
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    bool keyNavigationClicked(engine::Key key) override;

protected:
    EventYougoNode() = default;

private:
    void addLabel(const std::string& text, float scale, const engine::Vec2& anchor, const engine::Vec2& position,
                  int tag);

    std::uint8_t m_opacity = 255;
    int m_yougoId = -1;
};
