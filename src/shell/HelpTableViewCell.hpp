// HelpTableViewCell: one row of the help list: its name in black at the left, and a stretched
// plate behind the whole row while it is selected or, not selected, highlighted under a finger.
#pragma once

#include "ui/VNTableViewCell.hpp"

#include <string>

class HelpTableViewCell : public VNTableViewCell {
public:
    enum Tag { kTagPlate = 10, kTagName = 11 };

    static engine::RefPtr<HelpTableViewCell> create();

    void setName(const std::string& text);

    void setContentSize(const engine::Size& size) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

protected:
    HelpTableViewCell() = default;

private:
    void placeName();
};
