// RoraziTableViewCell: a character row of the voice clock's lists, 270 × 63.5 points: the row's
// picture from the cell's bottom-left corner (scale 0.5), a text at (90, a picture height × 0.125)
// in the bitmap font at 0.4, and an icon (scale 0.5) at the right. Highlighted, the three show
// at opacity 76.
#pragma once

#include "engine/scene/TableView.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNSprite.hpp"

#include <string>

class RoraziTableViewCell : public engine::TableViewCell {
public:
    static constexpr float kWidth = 270, kHeight = 63.5f;

    static engine::RefPtr<RoraziTableViewCell> create();
    bool init();

    void setPicture(const std::string& path);
    void setText(const std::string& text);
    void setIcon(const std::string& path);
    VNSprite* getPicture() const { return m_picture.get(); }
    engine::LabelBMFont* getLabel() const { return m_label.get(); }
    VNSprite* getIcon() const { return m_icon.get(); }

    void highlight();
    void unhighlight();
    void needsLayout() override;

protected:
    RoraziTableViewCell() = default;

private:
    void setPartsHighlighted(bool highlighted);

    engine::RefPtr<VNSprite> m_picture, m_icon;
    engine::RefPtr<engine::LabelBMFont> m_label;
};
