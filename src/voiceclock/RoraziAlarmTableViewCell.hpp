// RoraziAlarmTableViewCell: an alarm's row, the visible width × 53.5 points: the background of
// the voice's character from the bottom-left corner (scale 0.5), the time (bitmap font, 0.7)
// centred at (135, 65 % of the height), the repeat days (0.4) centred at (135, 25 %), the on/off
// icon (0.375) at (30 % of the width, 65 %) and the arrow (0.5) at the right. Highlighted, the
// background shows at opacity 76.
#pragma once

#include "engine/scene/TableView.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNSprite.hpp"

#include <string>

class RoraziAlarmTableViewCell : public engine::TableViewCell {
public:
    static constexpr float kHeight = 53.5f;

    static engine::RefPtr<RoraziAlarmTableViewCell> create();
    bool init();

    void setBackground(const std::string& path);
    void setTime(const std::string& text);
    void setDays(const std::string& text);
    void setOnOffIcon(const std::string& path);
    void setArrow(const std::string& path);
    VNSprite* getBackground() const { return m_background.get(); }
    engine::LabelBMFont* getTimeLabel() const { return m_time.get(); }
    engine::LabelBMFont* getDaysLabel() const { return m_days.get(); }
    VNSprite* getOnOffIcon() const { return m_onOff.get(); }
    VNSprite* getArrow() const { return m_arrow.get(); }

    void highlight();
    void unhighlight();
    void needsLayout() override;

protected:
    RoraziAlarmTableViewCell() = default;

private:
    engine::RefPtr<VNSprite> m_background, m_onOff, m_arrow;
    engine::RefPtr<engine::LabelBMFont> m_time, m_days;
};
