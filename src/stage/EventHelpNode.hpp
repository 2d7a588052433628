// EventHelpNode: a full-screen help page in place of the text window: a box over the screen, a
// title band at the top left, a text and, when its file exists, a picture above the text or (an
// upright picture) to its left.
#pragma once

#include "engine/scene/LayerRGBA.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNStretchSprite.hpp"

#include <optional>
#include <string>

enum kHelpShowMode : int {
    kHelpShowModeDefault = 0,   // the picture above the text
    kHelpShowModeUpright = 1,   // "縦画像": the picture to the left of the text
    kHelpShowModeWide = 2,      // "横画像": the picture above the text
};

// The mode a help block's 表示モード names; any other name, or none, is the default.
inline kHelpShowMode helpShowModeNamed(const std::optional<std::string>& name)
{
    if (name == "縦画像") return kHelpShowModeUpright;
    if (name == "横画像") return kHelpShowModeWide;
    return kHelpShowModeDefault;
}

class EventHelpNode : public engine::LayerRGBA {
public:
    static constexpr int kBoxTag = 0, kTitleBandTag = 1, kTextTag = 2, kTitleTag = 3, kPictureTag = 4;
    static constexpr int kBoxZ = 0, kLabelZ = 1, kPictureZ = 2;

    static engine::RefPtr<EventHelpNode> create();
    bool init();

    void setText(const char* text);
    void setTitle(const char* text);
    // The picture "ms_help/ms_help_%06d.pg" of `imageId`, when that file exists; the mode is kept
    // either way.
    void setImageIdWithMode(int imageId, kHelpShowMode mode);
    void sizeToFit();
    // Drops the textures of its pictures from the cache and leaves its parent.
    void dismiss();

    void setOpacity(std::uint8_t opacity) override;
    std::uint8_t getOpacity() const override { return m_opacity; }

    kHelpShowMode getShowMode() const { return m_showMode; }
    VNStretchSprite* getBoxSprite() const { return m_boxSprite.get(); }
    VNStretchSprite* getTitleSprite() const { return m_titleSprite.get(); }
    engine::LabelBMFont* getTextLabel() const { return m_textLabel.get(); }
    engine::LabelBMFont* getTitleLabel() const { return m_titleLabel.get(); }
    engine::Node* getPicture() const { return getChildByTag(kPictureTag); }

protected:
    EventHelpNode() = default;

private:
    kHelpShowMode m_showMode = kHelpShowModeDefault;
    engine::RefPtr<VNStretchSprite> m_boxSprite;
    engine::RefPtr<VNStretchSprite> m_titleSprite;
    engine::RefPtr<engine::LabelBMFont> m_textLabel;
    engine::RefPtr<engine::LabelBMFont> m_titleLabel;
    std::uint8_t m_opacity = 255;
};
