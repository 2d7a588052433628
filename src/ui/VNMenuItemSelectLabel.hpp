// VNMenuItemSelectLabel: a text button that shows only its black text until it is selected, and
// then a stretched plate behind it. The item is scaled 0.375 like the pictures: its content size
// is the plate in image units, its label is scaled `scale` × 2.6666667 so it shows at `scale`.
// Plate in points: ((max(minimumSize.width, label width) + 40) × scale,
//                   (max(minimumSize.height, label height) + 30) × scale), label sizes unscaled.
#pragma once

#include "engine/menu/MenuItemSprite.hpp"
#include "engine/text/LabelBMFont.hpp"

#include <cstdint>
#include <string>

class VNMenuItemSelectLabel : public engine::MenuItemSprite {
public:
    static constexpr float kPictureScale = 0.375f;
    static constexpr float kImageUnitsPerPoint = 2.6666667f;
    static constexpr float kPaddingWidth = 40;
    static constexpr float kPaddingHeight = 30;

    // None when the font or the plate picture cannot be loaded.
    static engine::RefPtr<VNMenuItemSelectLabel> createItemWithText(const std::string& text, const std::string& font,
                                                                    float scale, const engine::Size& minimumSize,
                                                                    const std::string& plateImage, Callback callback,
                                                                    const engine::Rect& plateCentreRect,
                                                                    std::uint8_t selectedOpacity);

    engine::LabelBMFont* getLabel() const { return m_label; }
    // The plate as shown, in points.
    engine::Size getPlateSize() const;

protected:
    VNMenuItemSelectLabel() = default;

private:
    engine::LabelBMFont* m_label = nullptr;   // borrowed: a child
};
