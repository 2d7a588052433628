// RoraziAlarmTableViewCell2: an alarm's row on the delete screen: the alarm row's background and
// texts, and at the right a delete mark (scale 0.5) that shows the marked picture while the row
// is selected for deletion and the unmarked one otherwise.
#pragma once

#include "voiceclock/RoraziAlarmTableViewCell.hpp"

class RoraziAlarmTableViewCell2 : public RoraziAlarmTableViewCell {
public:
    static engine::RefPtr<RoraziAlarmTableViewCell2> create();

    void setBtnDeleteImagePath(const std::string& markedImage, const std::string& unmarkedImage);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    VNSprite* getDeleteOn() const { return m_deleteOn.get(); }
    VNSprite* getDeleteOff() const { return m_deleteOff.get(); }

    void needsLayout() override;

protected:
    RoraziAlarmTableViewCell2() = default;

private:
    engine::RefPtr<VNSprite> m_deleteOn, m_deleteOff;
    bool m_selected = false;
};
