// RoraziTalkSettingListTableViewCell: a character's row in the talk character choice, the visible
// width × 63.5 points: the row's picture (scale 0.5) from the bottom-left corner, a text
// (bitmap font, 0.4) at a third of the width, an icon (0.5) at the right, and a set button that
// replaces the one before (clearBtn() takes it away). It remembers its character index.
#pragma once

#include "engine/menu/Menu.hpp"
#include "engine/scene/TableView.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNSprite.hpp"

#include <functional>
#include <string>

class RoraziTalkSettingListTableViewCell : public engine::TableViewCell {
public:
    static constexpr float kHeight = 63.5f;

    static engine::RefPtr<RoraziTalkSettingListTableViewCell> create();
    bool init();

    void setPicture(const std::string& path);
    void setText(const std::string& text);
    void setIcon(const std::string& path);
    void setSetBtn(const std::string& image, const std::string& pressedImage,
                   std::function<void(engine::MenuItem*)> callback);
    void clearBtn();
    void setIndex(int index) { m_index = index; }
    int getIndex() const { return m_index; }
    VNSprite* getPicture() const { return m_picture.get(); }
    engine::LabelBMFont* getLabel() const { return m_label.get(); }
    VNSprite* getIcon() const { return m_icon.get(); }
    engine::MenuItem* getSetButton() const;

    void needsLayout() override;

protected:
    RoraziTalkSettingListTableViewCell() = default;

private:
    engine::RefPtr<VNSprite> m_picture, m_icon;
    engine::RefPtr<engine::LabelBMFont> m_label;
    engine::RefPtr<engine::Menu> m_setMenu;
    int m_index = 0;
};
