// RoraziListBean: one row of the voice clock's character lists: the row's picture, its text, and
// whether it shows its button in the on or the off look and its icon.
#pragma once

#include "engine/base/Ref.hpp"

#include <string>

class RoraziListBean : public engine::Ref {
public:
    // An empty row: no picture, no text, every flag off.
    static engine::RefPtr<RoraziListBean> createWithCopy()
    {
        return engine::RefPtr<RoraziListBean>::adopt(new RoraziListBean());
    }

    void setBackground(const std::string& path) { m_background = path; }
    const std::string& getBackground() const { return m_background; }
    void setText(const std::string& text) { m_text = text; }
    const std::string& getText() const { return m_text; }
    void setButtonOn(bool on) { m_buttonOn = on; }
    bool isButtonOn() const { return m_buttonOn; }
    void setButtonOff(bool off) { m_buttonOff = off; }
    bool isButtonOff() const { return m_buttonOff; }
    void setIcon(bool icon) { m_icon = icon; }
    bool isIcon() const { return m_icon; }

private:
    std::string m_background;
    std::string m_text;
    bool m_buttonOn = false;
    bool m_buttonOff = false;
    bool m_icon = false;
};
