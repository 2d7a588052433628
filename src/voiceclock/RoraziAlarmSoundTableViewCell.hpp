// RoraziAlarmSoundTableViewCell: a voice's row in the alarm's voice picker, 270 × 42.5 points:
// the background "crono/ui/bt_bg.pg" (scale 0.5), the voice's title (bitmap font, 0.5) at
// (40.5, 13), a play toggle of two pictures at the left and a set button at the right (both
// scale 0.5). It remembers the voice id it shows.
#pragma once

#include "engine/menu/Menu.hpp"
#include "engine/menu/MenuItemToggle.hpp"
#include "engine/scene/TableView.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNSprite.hpp"

#include <functional>
#include <string>

class RoraziAlarmSoundTableViewCell : public engine::TableViewCell {
public:
    static constexpr float kWidth = 270, kHeight = 42.5f;
    using Callback = std::function<void(engine::MenuItem*)>;

    static engine::RefPtr<RoraziAlarmSoundTableViewCell> create();
    bool init();

    void setTitle(const std::string& text);
    // The toggle shows `normal` first and `other` after a tap; both replace the toggle before.
    void setPlayBtn(const std::string& normal, const std::string& other, int tag, Callback callback);
    void setSetBtn(const std::string& image, const std::string& pressedImage, Callback callback);
    void setIndex(int voiceId) { m_voiceId = voiceId; }
    int getIndex() const { return m_voiceId; }
    VNSprite* getBackground() const { return m_background.get(); }
    engine::LabelBMFont* getTitleLabel() const { return m_title.get(); }
    engine::MenuItemToggle* getPlayButton() const;
    engine::MenuItem* getSetButton() const;

    void needsLayout() override;

protected:
    RoraziAlarmSoundTableViewCell() = default;

private:
    engine::RefPtr<VNSprite> m_background;
    engine::RefPtr<engine::LabelBMFont> m_title;
    engine::RefPtr<engine::Menu> m_playMenu, m_setMenu;
    int m_playTag = 0;
    int m_voiceId = 0;
};
