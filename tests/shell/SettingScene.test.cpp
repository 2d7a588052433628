// The settings screen, stepped frame by frame over a plain scene: every row's key, control and
// stored values; the gauge; the volume sliders against the headless mixer; the reset; the one
// save on leaving, read back by Python's plistlib; the story that opens it and takes the new
// speed; and a damaged settings file.
#include "ShellTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "shell/SettingScene.hpp"
#include "story/player/EventScene.hpp"
#include "story/script/EventUtil.hpp"
#include "ui/VNAlertView.hpp"
#include "ui/VNRadioMenu.hpp"
#include "ui/VNSliderView.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Reads a setting as the screen sees it. A missing or non-string value becomes "(none)", so a
// comparison fails with readable text and no null is dereferenced.
std::string setting(const std::string& key)
{
    const Value* v = SettingScene::getSystemObject(key);
    return v && v->isString() ? v->asString() : "(none)";
}

// Tests open the screen over a plain scene, reach a row's control through accessory() or
// radioItem(), and compare the stored string, the sound requests or the log. The counting helpers
// are cumulative over the log, so a test compares totals or takes a count beforehand.
class SettingSceneTest : public shelltest::ShellTest {
protected:
    SettingScene& open()
    {
        auto below = Scene::create();
        below->addChild(Layer::create().get());
        run(below);
        Director::shared().pushScene(SettingScene::scene().get());
        frames(2);
        auto* screen = dynamic_cast<SettingScene*>(runningLayer());
        EXPECT_TRUE(screen);
        return *screen;
    }
    // Looks in the page shown now, so row 1 is a different control on each page. Fetch the node
    // again after a page change or a reset, because the table is rebuilt.
    static Node* accessory(SettingScene& s, int row)
    {
        VNTableViewCell* cell = s.getTable()->cellForRow(row);
        return cell ? cell->getAccessoryNode() : nullptr;
    }
    // The index is the item's place in the radio menu, 0 for the first choice and 1 for the
    // second. An accessory of another kind gives null.
    static MenuItem* radioItem(SettingScene& s, int row, int index)
    {
        auto* menu = dynamic_cast<VNRadioMenu*>(accessory(s, row));
        return menu ? dynamic_cast<MenuItem*>(menu->getChildren().at(index).get()) : nullptr;
    }
    // Converts the middle of the node's own content to world space, where taps and drags are
    // given.
    static Vec2 centreOf(Node* node)
    {
        return node->convertToWorldSpace({node->getContentSize().width / 2, node->getContentSize().height / 2});
    }
    int effects(int number) const { return static_cast<int>(requestsLike("effect " + std::to_string(number)).size()); }
    // Counts successful saves by their log line, full path included, so a failed save or a save of
    // another file doesn't add to it.
    int settingSaves() const { return logCount("save Success:" + (writable() / "settingdata.plist").string()); }
    // The list must not be empty: its first point is the press and its last is both the final move
    // and the release. A frame is stepped after each event, so the screen handles them one by one;
    // two points take three frames.
    void drag(const std::vector<Vec2>& points)
    {
        desktop().touchBegan(points.front().x, points.front().y);
        frames(1);
        for (std::size_t i = 1; i < points.size(); ++i) {
            desktop().touchMoved(points[i].x, points[i].y);
            frames(1);
        }
        desktop().touchEnded(points.back().x, points.back().y);
        frames(1);
    }
};

enum class Control { Gauge, Radio, Slider };
// One row of the table under test. When key is null, the row is one character of a shared string
// and element is its index; gauges and sliders leave first and second null.
struct RowCase {
    int page, row;
    const char* key;   // null: element `element` of 人物別音声フラグ
    int element;
    Control control;
    const char* first;    // radios: what each item stores
    const char* second;
};

// The first loop drives each control and reads back the stored string; the second checks the
// tables' row counts, heights, scrolling and names.
TEST_F(SettingSceneTest, EveryRowStoresItsKeyWithItsControl)
{
    SettingScene& s = open();
    const RowCase cases[] = {
        {1, 0, "台詞速度", 0, Control::Gauge, nullptr, nullptr},
        {1, 1, "スキップ速度", 0, Control::Gauge, nullptr, nullptr},
        {1, 2, "既読表示フラグ", 0, Control::Radio, "1", "0"},
        {1, 3, "台詞ウィンドウの濃さ", 0, Control::Gauge, nullptr, nullptr},
        {1, 4, "主人公ミニ顔表示フラグ", 0, Control::Radio, "1", "0"},
        {2, 0, "チュートリアル表示禁止フラグ", 0, Control::Radio, "0", "1"},   // "見ない" stores "1"
        {2, 1, "BGM音量", 0, Control::Slider, nullptr, nullptr},
        {2, 2, "SE音量", 0, Control::Slider, nullptr, nullptr},
        {2, 3, "音声音量", 0, Control::Slider, nullptr, nullptr},
        {3, 0, nullptr, 0, Control::Radio, "1", "0"},  {3, 1, nullptr, 1, Control::Radio, "1", "0"},
        {3, 2, nullptr, 2, Control::Radio, "1", "0"},  {3, 3, nullptr, 3, Control::Radio, "1", "0"},
        {3, 4, nullptr, 4, Control::Radio, "1", "0"},  {3, 5, nullptr, 5, Control::Radio, "1", "0"},
        {3, 6, nullptr, 6, Control::Radio, "1", "0"},  {4, 0, nullptr, 7, Control::Radio, "1", "0"},
        {4, 1, nullptr, 8, Control::Radio, "1", "0"},  {4, 2, nullptr, 9, Control::Radio, "1", "0"},
        {4, 3, nullptr, 10, Control::Radio, "1", "0"}, {4, 4, nullptr, 11, Control::Radio, "1", "0"},
        {4, 5, nullptr, 12, Control::Radio, "1", "0"},
    };
    // Returns what the row has stored. For a voice switch it also removes that row's character and
    // requires the other twelve to be 1, so a switch that writes to the wrong index is caught.
    auto stored = [](const RowCase& c) {
        if (c.key) return setting(c.key);
        const std::string flags = setting("人物別音声フラグ");
        EXPECT_EQ(flags.size(), 13u);
        std::string others = flags;
        others.erase(c.element, 1);
        EXPECT_EQ(others, std::string(12, '1')) << "only element " << c.element << " changes";
        return flags.substr(c.element, 1);
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + " row " + std::to_string(c.row));
        s.changeTableType(c.page);
        Node* control = accessory(s, c.row);
        ASSERT_TRUE(control);
        // The tag is 100 plus the row, so row 3 has 103. A radio menu carries it on its second
        // item, the other controls on themselves.
        EXPECT_EQ(c.control == Control::Radio ? radioItem(s, c.row, 1)->getTag() : control->getTag(), c.row + 100);
        switch (c.control) {
        case Control::Gauge: {
            auto* gauge = dynamic_cast<SettingGaugeView*>(control);
            ASSERT_TRUE(gauge);
            gauge->setSelectedCount(1);
            EXPECT_EQ(stored(c), "1");
            // One step up from the count just set, so the arrow must store 2 by way of the same
            // key.
            gauge->onRight();
            EXPECT_EQ(stored(c), "2");
            break;
        }
        case Control::Slider: {
            auto* slider = dynamic_cast<VNSliderView*>(control);
            ASSERT_TRUE(slider);
            // Fractions round up, so 123.2 is stored as 124; 5000 below is cut to the top value,
            // 999.
            slider->setValue(123.2f);
            EXPECT_EQ(stored(c), "124") << "the integer ceiling";
            slider->setValue(5000);
            EXPECT_EQ(stored(c), "999");
            break;
        }
        case Control::Radio:
            ASSERT_TRUE(dynamic_cast<VNRadioMenu*>(control));
            // The second item goes first so that each row ends on its first one. For a voice
            // switch that puts the 1 back, which the check of the other twelve needs when the next
            // row is tested.
            radioItem(s, c.row, 1)->activate();
            EXPECT_EQ(stored(c), c.second);
            radioItem(s, c.row, 0)->activate();
            EXPECT_EQ(stored(c), c.first);
            break;
        }
    }

    // Pages 3 and 4 hold 7 and 6 rows, together the 13 characters of the voice string; page 4's
    // row 0 is therefore element 7.
    const int rows[] = {5, 4, 7, 6};
    // Character types in row order. The last two are swapped: row 5 names type 7 and row 6 type 6.
    const int characters[] = {1, 2, 3, 4, 5, 7, 6};
    const char* supporting[] = {"天主", "茶屋の女将", "花売り", "老女官", "占い師", "その他"};
    for (int page = 1; page <= 4; ++page) {
        s.changeTableType(page);
        EXPECT_EQ(s.numberOfCellsInTableView(s.getTable()), rows[page - 1]);
        EXPECT_EQ(s.cellHeightForRowAtIndex(s.getTable(), 0), 35);
        EXPECT_EQ(s.getTable()->enableToScroll(), page >= 3) << "page " << page;
        // The page test in the loop condition skips pages 1 and 2; names and icons are checked
        // only for the voice rows.
        for (int row = 0; page >= 3 && row < rows[page - 1]; ++row) {
            VNTableViewCell* cell = s.getTable()->cellForRow(row);
            ASSERT_TRUE(cell && cell->getIconImage());
            const std::string name = page == 3 ? EventUtil::getCharacterTypeToName(characters[row]) : supporting[row];
            EXPECT_EQ(cell->getTextLabel()->getString(), name);
        }
    }
}

TEST_F(SettingSceneTest, TheGaugeLightsUpToTheTouchedFlowerAndItsButtonsStopAtTheEnds)
{
    // Set before the screen opens, so the gauge has to take its first count from the stored value.
    GameDataUtil::getCoreDataObject("環境設定")->set("台詞速度", "4");
    SettingScene& s = open();
    auto* gauge = dynamic_cast<SettingGaugeView*>(accessory(s, 0));
    ASSERT_TRUE(gauge);
    EXPECT_EQ(gauge->getSelectedCount(), 4);
    EXPECT_EQ(effects(4), 0) << "building a row sets the count before the delegate: no write, no sound";

    gauge->onRight();
    EXPECT_EQ(setting("台詞速度"), "5");
    EXPECT_EQ(effects(4), 1);
    gauge->onRight();
    EXPECT_EQ(effects(4), 1) << "right at 5 changes nothing";
    // Six presses from 5: five lower the count to 0 and the sixth does nothing. With the one sound
    // from going up, that makes six.
    for (int i = 0; i < 6; ++i) gauge->onLeft();
    EXPECT_EQ(setting("台詞速度"), "0");
    EXPECT_EQ(effects(4), 6) << "left at 0 changes nothing";

    const auto& flowers = gauge->getSlideMenu()->getChildren();
    // The count is the flower's index plus one, so touching index 2 lights three.
    tap(centreOf(flowers.at(2).get()));
    EXPECT_EQ(gauge->getSelectedCount(), 3);
    EXPECT_EQ(setting("台詞速度"), "3");
    const Vec2 first = centreOf(flowers.at(0).get());
    const float halfFlower = flowers.at(0)->boundingBox().size.width / 2;
    // One point past the first flower's left edge. A flower's own touch gives at least 1, so
    // sliding past the edge is how a touch reaches 0.
    drag({first, {first.x - halfFlower - 1, first.y}});
    EXPECT_EQ(gauge->getSelectedCount(), 0) << "sliding left of the first flower";
    EXPECT_EQ(setting("台詞速度"), "0");
    EXPECT_EQ(settingSaves(), 0) << "changes are written to the file only on leaving";
}

TEST_F(SettingSceneTest, TheMusicSliderChangesTheChannelWhileDraggedAndTheEffectSliderOnlyAPlayingLoop)
{
    GameManager& manager = GameManager::sharedGameManager();
    // Music must be playing on channel 0 before the drag, because the test reads that channel's
    // gain.
    manager.playBackgroundMusic(1);
    frames(3);
    ASSERT_TRUE(manager.isMusicPlaying(0));
    SettingScene& s = open();
    s.onSystem2();
    auto* bgm = dynamic_cast<VNSliderView*>(accessory(s, 1));
    ASSERT_TRUE(bgm);
    // The slider's local origin is the middle of its track, so the ends lie half a track width to
    // either side.
    const Vec2 centre = bgm->convertToWorldSpace({0, 0});
    const float half = bgm->getTrackWidth() / 2;

    // A tap on the track jumps the knob there.
    tap({centre.x + half / 2, centre.y});
    // Three quarters along a range of 0 to 999 is 749.25, stored rounded up as 750. The tolerance
    // covers the conversion from points to a value.
    EXPECT_NEAR(bgm->getValue(), 749.25f, 1.0f);
    EXPECT_EQ(setting("BGM音量"), "750");

    // The drag goes on outside the touch area once started; every move reaches the mixer.
    const Vec2 moves[] = {{centre.x - half / 2, centre.y}, {centre.x, centre.y + 40}, {centre.x - half, centre.y - 60}};
    desktop().touchBegan(centre.x + half / 2, centre.y);
    frames(1);
    // The stops are worth about 250, 500 and 0, the last two lying 40 and 60 points off the track.
    // Value, stored string and mixer must agree after each one.
    for (const Vec2& at : moves) {
        desktop().touchMoved(at.x, at.y);
        frames(1);
        const int stored = std::stoi(setting("BGM音量"));
        EXPECT_EQ(stored, static_cast<int>(std::ceil(bgm->getValue())));
        // Gain is the stored number over 1000: 500 gives 0.5, and the top value 999 gives 0.999.
        EXPECT_NEAR(desktop().sound().mixer().channelGain(0), stored / 1000.0f, 0.002f);
    }
    desktop().touchEnded(centre.x - half, centre.y - 60);
    frames(1);
    EXPECT_EQ(setting("BGM音量"), "0");
    EXPECT_EQ(settingSaves(), 0) << "dragging never writes the file";

    // The effect volume reaches channel 1 only while a loop plays there.
    auto* se = dynamic_cast<VNSliderView*>(accessory(s, 2));
    ASSERT_TRUE(se);
    // Nothing plays on channel 1 yet: the value is set, and the channel must still be silent
    // afterwards.
    se->setValue(300);
    EXPECT_FALSE(manager.isMusicPlaying(1));
    manager.playMusic(1, "sound/seev/SEEV001.sg", 1.0f, 0, 0, 0, true, false);
    frames(3);
    ASSERT_TRUE(manager.isMusicPlaying(1));
    // Now that the loop is running, the same call has to reach the mixer: 600 becomes a gain of
    // 0.6.
    se->setValue(600);
    EXPECT_NEAR(desktop().sound().mixer().channelGain(1), 0.6f, 0.002f);
    auto* voice = dynamic_cast<VNSliderView*>(accessory(s, 3));
    voice->setValue(10);
    EXPECT_EQ(setting("音声音量"), "10");
}

TEST_F(SettingSceneTest, ResetAsksFirstAndRebuildsThePageWithTheDefaults)
{
    SettingScene& s = open();
    s.onVoice1();
    // Switches off element 2, which makes the string 1101111111111, the value that must survive a
    // refusal.
    radioItem(s, 2, 1)->activate();
    s.onSystem2();
    dynamic_cast<VNSliderView*>(accessory(s, 1))->setValue(100);
    // Back to page 3, so that the reset is asked for there and the test can see that the page is
    // kept.
    s.onVoice1();
    // The reset is expected to delete the settings file, so one has to exist first.
    ASSERT_TRUE(GameDataUtil::saveSystemSettingData());
    const fs::path file = writable() / "settingdata.plist";
    ASSERT_TRUE(fs::exists(file));

    // Finds the alert among the screen's children, ignoring one already detached. It is called
    // again for every use, since each request to reset brings up its own alert.
    auto alertOf = [&s]() -> VNAlertView* {
        for (const auto& child : s.getChildren())
            if (auto* a = dynamic_cast<VNAlertView*>(child.get()); a && a->getParent()) return a;
        return nullptr;
    };
    s.onInitialize();
    frames(15);
    ASSERT_TRUE(alertOf());
    alertOf()->onAlertNo();
    frames(30);
    EXPECT_EQ(setting("人物別音声フラグ"), "1101111111111") << "いいえ changes nothing";
    EXPECT_TRUE(fs::exists(file));

    GameManager::sharedGameManager().setBackgroundMusicVolume(0.1f);
    s.onInitialize();
    frames(15);
    ASSERT_TRUE(alertOf());
    // Taken just before the answer, because the count includes every earlier request for this
    // effect.
    const int resetSounds = effects(0);
    alertOf()->onAlertYes();
    frames(30);
    EXPECT_EQ(s.getMenuType(), 3);
    EXPECT_EQ(setting("人物別音声フラグ"), "1111111111111");
    EXPECT_EQ(setting("BGM音量"), "500");
    // Fetched after the reset: the rebuilt page has new controls, and a pointer from before would
    // not show them.
    auto* row2 = dynamic_cast<VNRadioMenu*>(accessory(s, 2));
    ASSERT_TRUE(row2);
    EXPECT_EQ(row2->getCurrentItem(), radioItem(s, 2, 0)) << "page 3 rebuilt with the default switch";
    // The defaults are not written out: the file is gone, and the values read above come from
    // memory.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(effects(0), resetSounds + 1);
}

TEST_F(SettingSceneTest, LeavingBySetWritesTheFileOnceAndThePageIsOneOnTheNextVisit)
{
    SettingScene& s = open();
    EXPECT_FALSE(s.getChildByTag(NavigationScene::kTagBackMenu)->isVisible()) << "the back button is hidden";
    s.onSystem2();
    radioItem(s, 0, 1)->activate();   // 見ない
    // Moving to another page must neither save nor lose the change just made; both changes are
    // looked for in the one file.
    s.onVoice2();
    radioItem(s, 5, 1)->activate();   // その他: none
    tap({81, 52});   // set
    frames(30);
    EXPECT_FALSE(dynamic_cast<SettingScene*>(runningLayer()));
    EXPECT_EQ(settingSaves(), 1);

    const fs::path file = writable() / "settingdata.plist";
    const std::string command = "python3 '" + std::string(MIRAV_SOURCE_DIR) + "/tests/data/plist_reader.py' dump '" +
                                file.string() + "'";
    std::string output;
    // An external reader checks the file independently of the engine's own parser. A nonzero exit
    // status fails the test, and the whole output is printed if a value isn't found.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0);
    }
    EXPECT_NE(output.find("\"チュートリアル表示禁止フラグ\": \"1\""), std::string::npos) << output;
    // Row 5 of page 4 is element 7 + 5 = 12, the last character, so only the final 1 turns to 0.
    EXPECT_NE(output.find("\"人物別音声フラグ\": \"1111111111110\""), std::string::npos) << output;

    Director::shared().pushScene(SettingScene::scene().get());
    frames(2);
    auto* again = dynamic_cast<SettingScene*>(runningLayer());
    ASSERT_TRUE(again);
    // The screen was left on page 4, and a new visit must not remember that.
    EXPECT_EQ(again->getMenuType(), 1);
    // Leaves without the set button and without any change, and the save count must still go up by
    // one.
    again->popToRootScene();
    frames(30);
    EXPECT_EQ(settingSaves(), 2) << "any way out saves";
}

TEST_F(SettingSceneTest, TheStoryOpensItAndItsNextLineTakesTheNewSpeed)
{
    // The story finds its settings screen through this registered maker.
    EventScene::setScreenMaker("settings", [] { return SettingScene::scene(); });
    run(EventScene::sceneWithLoadNumber(-1));
    // Waits until a line of text has started, so the story is running when its menu is used.
    ASSERT_TRUE(runUntilLogged("[Function] -- Text :"));
    auto* story = dynamic_cast<EventScene*>(runningLayer());
    ASSERT_TRUE(story);
    story->eventMenuDidSelectSetting(story->getMenuNode());
    frames(30);
    auto* s = dynamic_cast<SettingScene*>(runningLayer());
    ASSERT_TRUE(s);
    auto* speed = dynamic_cast<SettingGaugeView*>(accessory(*s, 0));
    ASSERT_TRUE(speed);
    speed->setSelectedCount(5);
    s->onDone();
    frames(30);
    // The same story object must be on top again: it waited under the settings and was not
    // restarted, so it has to pick up the new speed by itself.
    EXPECT_EQ(runningLayer(), story);
    EXPECT_EQ(story->getTextSpeed(), 5);
    EXPECT_EQ(settingSaves(), 1);
    // The maker is static, so it is removed to keep it from reaching other tests.
    EventScene::setScreenMaker("settings", nullptr);
}

TEST_F(SettingSceneTest, ADamagedFileShowsClampedControlsAndTheSwitchesPadToThirteen)
{
    // The bad values go straight into the settings held in memory, before the screen is built from
    // them.
    Value* settings = GameDataUtil::getCoreDataObject("環境設定");
    settings->set("台詞速度", "9");
    settings->set("スキップ速度", "-3");
    settings->set("BGM音量", "-5");
    settings->set("SE音量", "abc");
    settings->set("音声音量", "4000");
    settings->set("既読表示フラグ", "yes");
    settings->set("人物別音声フラグ", "10");
    SettingScene& s = open();
    // The gauge limits what it shows to 0 to 5: 9 lights five flowers and -3 lights none.
    EXPECT_EQ(dynamic_cast<SettingGaugeView*>(accessory(s, 0))->getSelectedCount(), 5);
    EXPECT_EQ(dynamic_cast<SettingGaugeView*>(accessory(s, 1))->getSelectedCount(), 0);
    EXPECT_EQ(setting("台詞速度"), "9") << "a gauge writes only when the player changes it";
    // Text that is neither 1 nor 0 selects the second item, the one that stores 0.
    EXPECT_EQ(dynamic_cast<VNRadioMenu*>(accessory(s, 2))->getCurrentItem(), radioItem(s, 2, 1));
    s.onSystem2();
    EXPECT_EQ(setting("BGM音量"), "0") << "the slider stores its clamped value when built";
    EXPECT_EQ(setting("SE音量"), "999") << "no number: the default";
    // 4000 is cut to 999. Unlike the gauges, all three sliders have put a valid number in the
    // store just by being shown.
    EXPECT_EQ(setting("音声音量"), "999");
    s.onVoice2();
    EXPECT_EQ(dynamic_cast<VNRadioMenu*>(accessory(s, 5))->getCurrentItem(), radioItem(s, 5, 0))
        << "a switch past the short string's end is on";
    radioItem(s, 5, 1)->activate();
    // The two characters present are kept, ones fill indexes 2 to 11, and the switch just turned
    // off puts 0 at index 12.
    EXPECT_EQ(setting("人物別音声フラグ"), "1011111111110");
}

TEST_F(SettingSceneTest, AFailedSaveIsLoggedAndTheValuesStayInEffect)
{
    SettingScene& s = open();
    dynamic_cast<SettingGaugeView*>(accessory(s, 0))->setSelectedCount(1);
    // A writable directory that cannot be written, even by root: a path through a plain file.
    const fs::path blocker = writable() / "blocker";
    std::FILE* plain = std::fopen(blocker.c_str(), "w");
    ASSERT_TRUE(plain);
    std::fclose(plain);
    // Joining with an empty part ends the path in a slash, so the settings file's name lands
    // beneath the plain file, where nothing can be created.
    FileUtils::shared().setWritablePath((blocker / "").string());
    s.onDone();
    frames(30);
    // Put back only after the frames in which the screen leaves and tries to save; restored any
    // earlier, the save could succeed.
    FileUtils::shared().setWritablePath(writable().string());
    EXPECT_EQ(logCount("save Failed:"), 1);
    // The failure costs only the file: the running game keeps the new speed.
    EXPECT_EQ(setting("台詞速度"), "1");
}

} // namespace
