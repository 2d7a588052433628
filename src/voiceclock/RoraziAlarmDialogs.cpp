/*
 * Builds the editor's dialogs on one shared frame and runs them from opening fade to removal. Each
 * init calls initDialog first, since that makes the frame and the menu the other parts hang from.
 * Changes stay inside the dialog until a closing button is pressed; its handler then disables the
 * button, holds a reference to the dialog, starts the fade and calls back at once. The time and
 * snooze dialogs leave their result to be read through getters, while the week dialog writes into
 * the caller's vector just before the callback.
 */
#include "voiceclock/RoraziAlarmDialogs.hpp"

#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/resources/SpriteFrameCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"
#include "voiceclock/RoraziSwitch.hpp"

#include <array>
#include <cstdio>

using namespace engine;

namespace {
constexpr const char* kFont = "testFont.fnt";
constexpr float kRowStep = 72;        // frame pixels between the rows of the repeat and snooze dialogs
constexpr float kRowTextScale = 1.3f;

// Returns null when the label cannot be made; callers then leave that text out and carry on.
RefPtr<LabelBMFont> text(const std::string& value, float scale)
{
    RefPtr<LabelBMFont> label = LabelBMFont::create(value, kFont);
    if (label) label->setScale(scale);
    return label;
}
} // namespace

// ---- the shared frame ---------------------------------------------------------------------------

bool RoraziAlarmDialog::initDialog(const std::string& title, float titleAt)
{
    // The shade starts at opacity 0 so that the fade at the end of this method has something to
    // rise from.
    if (!initWithColor(Color4B(0, 0, 0, 0))) return false;
    const Size visible = Director::shared().getVisibleSize();
    m_frame = VNSprite::create("crono/bg/bg_dialog.pg");
    // The frame is the one picture the dialog cannot do without, as the title, the menu and the
    // dialogs' own parts become its children. A missing title label is merely skipped.
    if (!m_frame) {
        log("[Error] -- alarm dialog: crono/bg/bg_dialog.pg missing, no dialog");
        return false;
    }
    m_frame->setScale(kFrameScale);
    m_frame->setPosition(visible.width / 2, visible.height / 2);
    addChild(m_frame.get(), 1);
    // Children are placed in the frame's own unscaled pixels and shrink with it: a distance of 72
    // inside the frame covers 72 × 0.375 = 27 outside it.
    const Size frame = m_frame->getContentSize();
    if (RefPtr<LabelBMFont> label = text(title, kTitleScale)) {
        label->setPosition(frame.width / 2, frame.height * titleAt);
        m_frame->addChild(label.get(), 2);
    }
    m_menu = Menu::create();
    m_menu->setPosition(0, 0);
    m_menu->setTouchPriority(kControlPriority);
    m_frame->addChild(m_menu.get(), 3);

    // Swallowing works on touches delivered one by one, so this mode goes together with
    // setSwallowsTouches and with touchBegan claiming each touch.
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    runAction(FadeTo::create(kShowSeconds, kShadeOpacity).get());
    return true;
}

MenuItem* RoraziAlarmDialog::addBottomButton(const std::string& image, const std::string& pressed,
                                             std::function<void(MenuItem*)> action)
{
    // Returns null when the pictures are missing. Otherwise the menu owns the button, and the
    // returned pointer is good only as long as the menu keeps it.
    RefPtr<VNMenuItemImage> button = VNMenuItemImage::create(image, pressed, std::move(action));
    if (!button) return nullptr;
    button->setSeNo(VNMenuItemImage::kSilent);
    const Size frame = m_frame->getContentSize();
    button->setPosition(frame.width / 2, frame.height * kBottomButtonAt);
    m_menu->addChild(button.get());
    return button.get();
}

void RoraziAlarmDialog::dismiss()
{
    // A second call does nothing, so the closing sequence, and with it the removal, is started
    // once.
    if (m_dismissing) return;
    m_dismissing = true;
    // The whole menu goes off, not just the pressed button, so no other row or arrow can act
    // during the fade.
    m_menu->setEnabled(false);
    // Ends the opening fade, which would otherwise fight the closing one over the opacity. Closed
    // 0.2 s after opening, the shade is at about 40 and fades from there to 0.
    stopAllActions();
    // The layer keeps taking touches until the fade is over, so nothing beneath can be tapped
    // early. Removal comes last because it may destroy the dialog; no member may be used after it.
    runAction(Sequence::create(FadeTo::create(kCloseSeconds, 0), CallFunc::create([this] {
                                   setTouchEnabled(false);
                                   removeFromParent();
                               }))
                  .get());
}

// Claims a touch wherever it lands, so a tap beside the frame neither closes the dialog nor
// reaches the editor.
bool RoraziAlarmDialog::touchBegan(Touch*) { return true; }

// ---- the time dialog's arrows -------------------------------------------------------------------

RefPtr<RoraziAlarmTimeMenu> RoraziAlarmTimeMenu::create(const std::string& image, const std::string& pressed,
                                                        std::function<void()> step)
{
    RefPtr<VNSprite> normal = VNSprite::create(image);
    RefPtr<VNSprite> down = VNSprite::create(pressed);
    if (!normal || !down) {
        log("[Error] -- time arrow: %s or %s missing, no arrow", image.c_str(), pressed.c_str());
        return nullptr;
    }
    // No action is passed to the base item: steps come from m_step, run by the press and release
    // methods. It is set after init, which is early enough because only touches and timers use it.
    auto arrow = adoptIfInit(new RoraziAlarmTimeMenu(), &RoraziAlarmTimeMenu::initWithImages, normal.get(),
                             down.get(), nullptr, nullptr);
    if (arrow) arrow->m_step = std::move(step);
    return arrow;
}

void RoraziAlarmTimeMenu::selected()
{
    MenuItemSprite::selected();
    // Two timers are chained: "hold" fires once and starts "repeat". A release before "hold" fires
    // therefore leaves only the single step made in unselected.
    scheduleOnce("hold", [this](float) {
        schedule("repeat", [this](float) { m_step(); }, kRepeatSeconds);
    }, kRepeatSeconds);
}

void RoraziAlarmTimeMenu::unselected()
{
    // Read before the base call, which clears the pressed state. Without this check, a call on an
    // arrow that was not pressed would also step.
    const bool wasPressed = isSelected();
    MenuItemSprite::unselected();
    // Both timers are stopped, since the release may come before or after "hold" has started
    // "repeat"; one left running would go on changing the time.
    unschedule("hold");
    unschedule("repeat");
    if (wasPressed) m_step();
}

// ---- time ---------------------------------------------------------------------------------------

RefPtr<RoraziAlarmTimeDialog> RoraziAlarmTimeDialog::create(int hour, int minutes, Callback callback)
{
    return adoptIfInit(new RoraziAlarmTimeDialog(), &RoraziAlarmTimeDialog::init, hour, minutes, std::move(callback));
}

bool RoraziAlarmTimeDialog::init(int hour, int minutes, Callback callback)
{
    if (!initDialog("時刻設定", kTitleAt)) return false;
    m_hour = hour;
    m_minutes = minutes;
    m_callback = std::move(callback);
    // The frames must be in the cache before the digits and the colon are looked up by name.
    // Digits are required and their absence fails init; the back picture, the colon and the arrows
    // are optional.
    SpriteFrameCache::shared().addSpriteFramesWithFile("crono/ui/clock_number.plist");
    const Size frame = m_frame->getContentSize();
    const Vec2 centre(frame.width / 2, frame.height * 0.52f);
    if (RefPtr<VNSprite> back = VNSprite::create("crono/ui/bg_alarm_time.pg")) {
        back->setPosition(centre);
        m_frame->addChild(back.get(), 0);
    }
    // Digit places, left to right: hour tens, hour ones, minute tens, minute ones.
    const std::array<float, 4> xs = {-165, -75, 75, 165};
    // All four places start as 0 and get their real values from redraw. They are stored in the
    // order of the characters in getDigits, so index 0 is the tens of the hour in both.
    for (float x : xs) {
        RefPtr<Sprite> digit = Sprite::createWithSpriteFrame(SpriteFrameCache::shared().spriteFrameByName("clocka_num0.png"));
        if (!digit) {
            log("[Error] -- time dialog: clocka_num0.png missing from crono/ui/clock_number.plist");
            return false;
        }
        digit->setScale(kDigitScale);
        digit->setPosition(centre.x + x, centre.y);
        m_frame->addChild(digit.get(), 1);
        m_digits.push_back(digit);
    }
    if (RefPtr<Sprite> colon = Sprite::createWithSpriteFrame(SpriteFrameCache::shared().spriteFrameByName("clocka_colon.png"))) {
        colon->setScale(kDigitScale);
        colon->setPosition(centre);
        m_frame->addChild(colon.get(), 1);
    }
    struct Arrow {
        float x, dy;
        bool up;
        void (RoraziAlarmTimeDialog::*step)();
    };
    // Each pair of arrows is centred on its two digits: -120 is midway between -165 and -75, and
    // 120 is midway between 75 and 165.
    const Arrow arrows[] = {{-120, 150, true, &RoraziAlarmTimeDialog::hourUp},
                            {-120, -150, false, &RoraziAlarmTimeDialog::hourDown},
                            {120, 150, true, &RoraziAlarmTimeDialog::minuteUp},
                            {120, -150, false, &RoraziAlarmTimeDialog::minuteDown}};
    for (const Arrow& a : arrows) {
        // The step is captured by value because the table of arrows ends with init, while the
        // arrow calls it later. The sound belongs to the step, so it is heard on each repeat as
        // well as on release.
        auto arrow = RoraziAlarmTimeMenu::create(a.up ? "crono/ui/tap_arrow_up.pg" : "crono/ui/tap_arrow_down.pg",
                                                 a.up ? "crono/ui/tap_arrow_up_pressed.pg" : "crono/ui/tap_arrow_down_pressed.pg",
                                                 [this, step = a.step] {
                                                     (this->*step)();
                                                     GameManager::sharedGameManager().playSystemMusic(kStepSound);
                                                 });
        if (!arrow) continue;
        arrow->setScale(kArrowScale);
        arrow->setPosition(centre.x + a.x, centre.y + a.dy);
        m_menu->addChild(arrow.get());
    }
    addBottomButton("crono/ui/btn_complet.pg", "crono/ui/btn_complet_pressed.pg", [this](MenuItem* button) {
        button->setEnabled(false);
        // Holds the dialog until the handler returns, even if the callback drops it from its
        // parent; the running lambda itself belongs to a button inside the dialog.
        RefPtr<RoraziAlarmTimeDialog> keep(this);
        dismiss();
        if (m_callback) m_callback(this);
    });
    redraw();
    return true;
}

void RoraziAlarmTimeDialog::hourUp()
{
    // Wraps at midnight: 23 becomes 24 % 24 = 0.
    m_hour = (m_hour + 1) % 24;
    redraw();
}

void RoraziAlarmTimeDialog::hourDown()
{
    // Adding 23 steps back by one without going negative: 0 becomes 23, and 7 becomes 30 % 24 = 6.
    m_hour = (m_hour + 23) % 24;
    redraw();
}

void RoraziAlarmTimeDialog::minuteUp()
{
    // Passing 59 carries into the hour, so 07:59 becomes 08:00 and 23:59 becomes 00:00. The
    // minutes are reset first because hourUp redraws.
    if (++m_minutes > 59) {
        m_minutes = 0;
        hourUp();
    }
    redraw();
}

void RoraziAlarmTimeDialog::minuteDown()
{
    // Going below 0 borrows from the hour, so 08:00 becomes 07:59 and 00:00 becomes 23:59.
    if (--m_minutes < 0) {
        m_minutes = 59;
        hourDown();
    }
    redraw();
}

// With the hour in 0–23 and the minutes in 0–59 the text is exactly four characters, one for each
// digit place: 7 and 5 give "0705".
std::string RoraziAlarmTimeDialog::getDigits() const
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d%02d", m_hour, m_minutes);
    return digits;
}

// Turns each character into a frame name, so '7' selects "clocka_num7.png". A digit whose frame is
// missing keeps its previous picture.
void RoraziAlarmTimeDialog::redraw()
{
    const std::string digits = getDigits();
    for (std::size_t i = 0; i < m_digits.size() && i < digits.size(); ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "clocka_num%c.png", digits[i]);
        if (SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(name)) m_digits[i]->setSpriteFrame(frame);
    }
}

// ---- repeat days --------------------------------------------------------------------------------

namespace {
// Index 0 is Monday. The caller's vector and the switch tags use the same order, so the three must
// change together.
constexpr std::array<const char*, 7> kDayNames = {"月", "火", "水", "木", "金", "土", "日"};

// A row picture of the repeat and snooze dialogs, `row` from the top.
// Each row's picture is taller than the step, so the next row covers its bottom: its parts sit in
// the middle of what stays in sight.
float shownMiddle(const Size& row) { return row.height - kRowStep / 2; }

// Rows go down from the title in equal steps. In a frame 1000 high with the title at 0.85, row 0
// is placed at 850 - 28 - 72 = 750, row 1 at 678 and row 6 at 318. The top row has a picture of
// its own. Returns null when the picture is missing, and the caller skips the row.
RefPtr<VNSprite> dialogRow(Sprite& frame, int row, float titleAt)
{
    RefPtr<VNSprite> picture =
        VNSprite::create(row == 0 ? "crono/ui/bg_alarm_setting_cell2.pg" : "crono/ui/bg_alarm_setting_cell.pg");
    if (!picture) return nullptr;
    const Size size = frame.getContentSize();
    picture->setPosition(size.width / 2, size.height * titleAt - 28 - kRowStep * static_cast<float>(row + 1));
    return picture;
}
} // namespace

RefPtr<RoraziAlarmWeekDialog> RoraziAlarmWeekDialog::create(std::vector<bool>* days, Callback callback)
{
    return adoptIfInit(new RoraziAlarmWeekDialog(), &RoraziAlarmWeekDialog::init, days, std::move(callback));
}

bool RoraziAlarmWeekDialog::init(std::vector<bool>* days, Callback callback)
{
    // A null vector is refused before anything is built, because onDone and getWeek use the
    // pointer without a check.
    if (!days || !initDialog("繰り返し設定", kTitleAt)) return false;
    m_days = days;
    m_callback = std::move(callback);
    for (int day = 0; day < 7; ++day) {
        RefPtr<VNSprite> row = dialogRow(*m_frame, day, kTitleAt);
        if (!row) continue;
        // The rows share one z, so they draw in the order they are added. Going from top to bottom
        // is what lets each row cover the lower edge of the one before.
        m_frame->addChild(row.get(), 1);
        const Size size = row->getContentSize();
        if (RefPtr<LabelBMFont> label = text(std::string(kDayNames[day]) + "曜日", kRowTextScale)) {
            label->setAnchorPoint({0, 0.5f});
            // For a row picture 100 high, the visible middle is 100 - 72 / 2 = 64.
            label->setPosition(30, shownMiddle(size));
            row->addChild(label.get());
        }
        if (RefPtr<RoraziSwitch> toggle = RoraziSwitch::create()) {
            // The size is tested before the element is read, so days beyond the end of a short
            // vector show as off. An empty vector gives seven switches that are off.
            toggle->setOn(static_cast<std::size_t>(day) < days->size() && (*days)[day]);
            // The dialog's layer swallows at −129; the switches must be served before it.
            toggle->setTouchPriority(kControlPriority);
            toggle->setScale(1.6f);
            toggle->setPosition(size.width - 110, shownMiddle(size));
            row->addChild(toggle.get(), 1, kFirstSwitchTag + day);
        }
    }
    addBottomButton("crono/ui/btn_complet.pg", "crono/ui/btn_complet_pressed.pg",
                    [this](MenuItem* button) { onDone(button); });
    return true;
}

// The switches sit one level below the frame, inside their rows, so each child of the frame is
// asked for the tag; day 2 has tag 709. Returns null for a day outside 0–6 or one whose row or
// switch could not be made.
RoraziSwitch* RoraziAlarmWeekDialog::getSwitch(int day) const
{
    for (const RefPtr<Node>& row : m_frame->getChildren()) {
        if (Node* found = row->getChildByTag(kFirstSwitchTag + day)) return dynamic_cast<RoraziSwitch*>(found);
    }
    return nullptr;
}

void RoraziAlarmWeekDialog::onDone(MenuItem* button)
{
    button->setEnabled(false);
    // The vector is first made exactly seven entries long, whatever it held, so the writes below
    // are in range and a day without a switch counts as off. This precedes the callback, which can
    // then read the new days.
    m_days->assign(7, false);
    for (int day = 0; day < 7; ++day) {
        if (RoraziSwitch* toggle = getSwitch(day)) (*m_days)[day] = toggle->isOn();
    }
    // Keeps the dialog alive through the callback, as in the time dialog.
    RefPtr<RoraziAlarmWeekDialog> keep(this);
    dismiss();
    if (m_callback) m_callback(this);
}

// ---- snooze -------------------------------------------------------------------------------------

std::string RoraziAlarmSnoozDialog::snoozeText(int index)
{
    // Index 0 and anything outside the choices read as no snooze. The others count in fives, so 3
    // gives "15分" and 6 gives "30分".
    if (index <= 0 || index >= kChoices) return "なし";
    return std::to_string(index * 5) + "分";
}

RefPtr<RoraziAlarmSnoozDialog> RoraziAlarmSnoozDialog::create(int snooze, Callback ok, Callback cancel)
{
    return adoptIfInit(new RoraziAlarmSnoozDialog(), &RoraziAlarmSnoozDialog::init, snooze, std::move(ok),
                       std::move(cancel));
}

bool RoraziAlarmSnoozDialog::init(int snooze, Callback ok, Callback cancel)
{
    if (!initDialog("スヌーズ間隔", kTitleAt)) return false;
    m_snooze = snooze;
    m_ok = std::move(ok);
    m_cancel = std::move(cancel);
    // The loop index is both the row's place and the stored value, so reordering the rows would
    // change what saved settings mean.
    for (int index = 0; index < kChoices; ++index) {
        RefPtr<VNSprite> normal = dialogRow(*m_frame, index, kTitleAt);
        RefPtr<VNSprite> pressed = VNSprite::create("crono/ui/bg_alarm_setting_cell_pressed.pg");
        if (!normal || !pressed) continue;
        // The place is taken from the picture now because the menu item is what gets positioned;
        // the picture becomes part of that item.
        const Vec2 place = normal->getPosition();
        const Size size = normal->getContentSize();
        if (RefPtr<LabelBMFont> label = text(snoozeText(index), kRowTextScale)) {
            label->setAnchorPoint({0, 0.5f});
            label->setPosition(30, shownMiddle(size));
            normal->addChild(label.get());
        }
        // Marks the choice that was current on opening. The mark never has to move, since tapping
        // a row closes the dialog. A value outside 0–6 leaves all rows unmarked.
        if (index == snooze) {
            if (RefPtr<VNSprite> mark = VNSprite::create("crono/ui/voice_stting.pg")) {
                mark->setPosition(size.width - 50, shownMiddle(size));
                normal->addChild(mark.get());
            }
        }
        RefPtr<VNMenuItemImage> row = VNMenuItemImage::create(normal.get(), pressed.get(),
                                                              [this](MenuItem* item) { onRow(item); });
        if (!row) continue;
        row->setSeNo(VNMenuItemImage::kSilent);
        row->setPosition(place);
        m_menu->addChild(row.get(), 0, kFirstRowTag + index);
    }
    addBottomButton("crono/ui/cancell_off.pg", "crono/ui/cancell_on.pg", [this](MenuItem* button) { onCancel(button); });
    return true;
}

void RoraziAlarmSnoozDialog::onRow(MenuItem* row)
{
    row->setEnabled(false);
    // Recovers the choice from the tag: 804 - 800 = 4, which is 20 minutes. It is stored before
    // the callback so that getSnooz already returns the new value.
    m_snooze = row->getTag() - kFirstRowTag;
    RefPtr<RoraziAlarmSnoozDialog> keep(this);
    dismiss();
    if (m_ok) m_ok(this);
}

// Leaves m_snooze as it was passed to init, so getSnooz still gives the old choice. The separate
// callback lets the caller tell a cancel from tapping the row that was already chosen.
void RoraziAlarmSnoozDialog::onCancel(MenuItem* button)
{
    button->setEnabled(false);
    RefPtr<RoraziAlarmSnoozDialog> keep(this);
    dismiss();
    if (m_cancel) m_cancel(this);
}
