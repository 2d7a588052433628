// RoraziTableViewCell2: a row of one text and one button, 270 × 42.5 points: the background from
// the bottom-left corner (scale 0.5), the text at (5, 12.75) in the bitmap font at 0.4, and the
// button (scale 0.5) at the right; a new button replaces the one before.
#pragma once

#include "engine/menu/Menu.hpp"
#include "engine/scene/TableView.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNSprite.hpp"

#include <functional>
#include <string>

class RoraziTableViewCell2 : public engine::TableViewCell {
public:
    static constexpr float kWidth = 270, kHeight = 42.5f;

    static engine::RefPtr<RoraziTableViewCell2> create();
    bool init();

    void setBackground(const std::string& path);
    void setText(const std::string& text);
    void setOnClickBtn(const std::string& image, const std::string& pressedImage, int tag,
                       std::function<void(engine::MenuItem*)> callback);
    VNSprite* getBackground() const { return m_background.get(); }
    engine::LabelBMFont* getLabel() const { return m_label.get(); }
    engine::MenuItem* getButton() const;

    void needsLayout() override;

protected:
    RoraziTableViewCell2() = default;

private:
    engine::RefPtr<VNSprite> m_background;
    engine::RefPtr<engine::LabelBMFont> m_label;
    engine::RefPtr<engine::Menu> m_buttons;
    int m_buttonTag = 0;
};
