// The alarm editor's three dialogs: time, repeat days and snooze. Each is a full-screen layer that
// fades to opacity 100 over 0.5 s, takes every touch at priority −129 (its own buttons and
// switches at −130, so they are served before the swallowing layer), holds the frame
// "crono/bg/bg_dialog.pg" (scale 0.375) in the centre with its title and bottom button, and on
// closing disables that button, fades out over 0.3 s and removes itself. A callback is a method
// of the editor taking the dialog; it runs when the dialog closes, before the fade.
#pragma once

#include "engine/menu/MenuItemSprite.hpp"
#include "engine/scene/LayerColor.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Menu;
class Sprite;
}
class RoraziSwitch;

class RoraziAlarmDialog : public engine::LayerColor {
public:
    static constexpr int kTouchPriority = -129;
    static constexpr int kControlPriority = -130;
    static constexpr std::uint8_t kShadeOpacity = 100;
    static constexpr float kShowSeconds = 0.5f, kCloseSeconds = 0.3f;
    static constexpr float kFrameScale = 0.375f;
    static constexpr float kTitleScale = 1.8f;
    static constexpr float kBottomButtonAt = 0.2f;

    void dismiss();
    bool isDismissing() const { return m_dismissing; }
    engine::Sprite* getFrame() const { return m_frame.get(); }
    engine::Menu* getMenu() const { return m_menu.get(); }
    bool touchBegan(engine::Touch* touch) override;

protected:
    RoraziAlarmDialog() = default;
    // The shade, the frame with the title at `titleAt` of its height and the buttons' menu.
    bool initDialog(const std::string& title, float titleAt);
    // The bottom button at 20 % of the frame's height.
    engine::MenuItem* addBottomButton(const std::string& image, const std::string& pressed,
                                      std::function<void(engine::MenuItem*)> action);

    engine::RefPtr<engine::Sprite> m_frame;
    engine::RefPtr<engine::Menu> m_menu;
    bool m_dismissing = false;
};

// An arrow of the time dialog: pressed, it shows its pressed picture and after 0.1 s steps every
// 0.1 s; every release steps once more, so a tap steps exactly once.
class RoraziAlarmTimeMenu : public engine::MenuItemSprite {
public:
    static constexpr float kRepeatSeconds = 0.1f;
    static engine::RefPtr<RoraziAlarmTimeMenu> create(const std::string& image, const std::string& pressed,
                                                      std::function<void()> step);
    void selected() override;
    void unselected() override;
    void activate() override {}

protected:
    RoraziAlarmTimeMenu() = default;

private:
    std::function<void()> m_step;
};

class RoraziAlarmTimeDialog : public RoraziAlarmDialog {
public:
    using Callback = std::function<void(RoraziAlarmTimeDialog*)>;
    static constexpr float kDigitScale = 1.6f, kArrowScale = 1.5f, kTitleAt = 0.82f;
    static constexpr int kStepSound = 6;

    static engine::RefPtr<RoraziAlarmTimeDialog> create(int hour, int minutes, Callback callback);
    bool init(int hour, int minutes, Callback callback);

    int getHour() const { return m_hour; }
    int getMinutes() const { return m_minutes; }
    void hourUp();
    void hourDown();
    void minuteUp();
    void minuteDown();
    // The four digits shown, for tests: "0730".
    std::string getDigits() const;

private:
    RoraziAlarmTimeDialog() = default;
    void redraw();
    int m_hour = 0, m_minutes = 0;
    Callback m_callback;
    std::vector<engine::RefPtr<engine::Sprite>> m_digits;
};

class RoraziAlarmWeekDialog : public RoraziAlarmDialog {
public:
    using Callback = std::function<void(RoraziAlarmWeekDialog*)>;
    static constexpr int kFirstSwitchTag = 707;
    static constexpr float kTitleAt = 0.85f;

    // `days` is the editor's array: done replaces its contents with the seven switch states.
    static engine::RefPtr<RoraziAlarmWeekDialog> create(std::vector<bool>* days, Callback callback);
    bool init(std::vector<bool>* days, Callback callback);
    const std::vector<bool>& getWeek() const { return *m_days; }
    RoraziSwitch* getSwitch(int day) const;
    void onDone(engine::MenuItem* button);

private:
    RoraziAlarmWeekDialog() = default;
    std::vector<bool>* m_days = nullptr;   // the editor's, which outlives the dialog
    Callback m_callback;
};

class RoraziAlarmSnoozDialog : public RoraziAlarmDialog {
public:
    using Callback = std::function<void(RoraziAlarmSnoozDialog*)>;
    static constexpr float kTitleAt = 0.85f;
    static constexpr int kFirstRowTag = 800;

    static engine::RefPtr<RoraziAlarmSnoozDialog> create(int snooze, Callback ok, Callback cancel);
    bool init(int snooze, Callback ok, Callback cancel);
    int getSnooz() const { return m_snooze; }
    void onRow(engine::MenuItem* row);
    void onCancel(engine::MenuItem* button);

    // "なし", "5分" … "30分".
    static std::string snoozeText(int index);
    static constexpr int kChoices = 7;

private:
    RoraziAlarmSnoozDialog() = default;
    int m_snooze = 0;
    Callback m_ok, m_cancel;
};
