/*
 * Lists a character's events in a table and acts on the chosen one through a play and a share
 * button. refreshScrollView works out a load number for each row in m_replayLoads, and choosing,
 * playing and sharing all go through replayLoadOf, so a row without a load number can do none of
 * them. m_selectedIndex carries the choice from the table to the buttons and falls back to -1 when
 * the character changes. Opening another scene disables the menu, and onEnter enables it again. A
 * share is finished later by sandTwitter, from what onTwitter stored in m_pendingShare.
 */
#include "shell/OmakeStoryScene.hpp"

#include "app/bridge/NativeLauncher.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "shell/NameEditScene.hpp"
#include "shell/OmakeListRow.hpp"
#include "story/player/EventScene.hpp"
#include "story/script/EventUtil.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <cstdio>

namespace {
constexpr float kPictureScale = 0.375f;
constexpr const char* kFont = "testFont.fnt";
constexpr const char* kShareIcon = "in/omake/omake_tw_icon.pg";
constexpr const char* kScreen = "OmakeStoryScene";
constexpr const char* kNoShare = "なし";
constexpr int kButtonSound = 0;
constexpr int kChooseSound = 4;
constexpr int kZTable = 2;
constexpr int kZRight = 3;
const engine::Color3B kBlack{0, 0, 0};
const omake_list::RowLook kRowLook{{22, 0}, 15, 13};

engine::Size visible() { return engine::Director::shared().getVisibleSize(); }

// Tests only against the word for no share, so a value outside 1-9 still shows the icon and the
// button, though posting it opens no voice.
bool hasShare(const engine::Value& event) { return event.get("Twitter").asString() != kNoShare; }

// Gives nothing when the item cannot be made; callers check for that, and the page works on
// without the button.
engine::RefPtr<VNMenuItemImage> button(const char* normal, const char* pressed, engine::Vec2 anchor, engine::Vec2 at,
                                       std::function<void()> action)
{
    auto item = VNMenuItemImage::create(normal, pressed, [action = std::move(action)](engine::MenuItem*) { action(); });
    if (!item) return nullptr;
    item->setSeNo(kButtonSound);
    item->setScale(kPictureScale);
    item->setAnchorPoint(anchor);
    item->setPosition(at.x, at.y);
    return item;
}
} // namespace

engine::RefPtr<engine::Scene> OmakeStoryScene::scene(int character)
{
    return engine::Scene::createWith(create(character).get());
}

engine::RefPtr<OmakeStoryScene> OmakeStoryScene::create(int character)
{
    return engine::adoptIfInit(new OmakeStoryScene(), &OmakeStoryScene::initWithType, character);
}

bool OmakeStoryScene::initWithType(int character)
{
    engine::log("OmakeStoryScene::init() - START");
    if (!OmakeCharaNavigationScene::initWithType(character)) return false;
    const engine::Size size = visible();
    const float midX = size.width / 2, midY = size.height / 2;
    setTitleImageWithPath("in/title/title_kaisouroku.pg");

    auto table = VNTableView::create();
    if (!table) return false;
    table->ignoreAnchorPointForPosition(false);
    table->setAnchorPoint({0, 0.5f});
    table->setPosition(25, midY - 20);
    table->setContentSize({267, 180});
    table->dataSource = this;
    table->rowDelegate = this;
    addChild(table.get(), kZTable, kTagTable);

    if (auto plate = VNSprite::create("in/omake/heroine_name.pg")) {
        plate->setScale(kPictureScale);
        plate->setAnchorPoint({1, 0.5f});
        plate->setPosition(size.width - 30, midY + 25);
        addChild(plate.get(), kZRight);
    }
    if (auto name = engine::LabelBMFont::create("", kFont)) {
        name->setScale(0.56f);
        name->setAnchorPoint({1, 0});
        name->setColor(kBlack);
        name->setPosition(size.width - 50, midY);
        addChild(name.get(), kZRight, kTagNameLabel);
    }

    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    menu->setEnabled(false);   // until the page is entered
    if (auto change = button("in/omake/heroine_name_change_off.pg", "in/omake/heroine_name_change_on.pg", {1, 0.5f},
                             {size.width - 30, midY + 50}, [this] { onChangeName(); }))
        menu->addChild(change.get());
    m_playButton = button("in/omake/omake_kaisou_play_off.pg", "in/omake/omake_kaisou_play_on.pg", {0, 1},
                          {midX + 100, midY - 25}, [this] { onPlay(); });
    m_shareButton = button("in/omake/twitter.pg", "", {0, 1}, {midX + 75, midY - 65}, [this] { onTwitter(); });
    for (VNMenuItemImage* item : {m_playButton.get(), m_shareButton.get()}) {
        if (!item) continue;
        // Both stay hidden until didSelectRowAtIndex has a row for them to act on.
        item->setVisible(false);
        menu->addChild(item);
    }
    addChild(menu.get(), kZRight, kTagMenu);

    // Comes after the table is added under its tag, since the reload looks it up there. The name
    // label is still empty at this point; onEnter fills it.
    refreshScrollView();
    engine::log("OmakeStoryScene::init() - END");
    return true;
}

VNTableView* OmakeStoryScene::getTable() const { return static_cast<VNTableView*>(getChildByTag(kTagTable)); }
engine::Menu* OmakeStoryScene::getMenu() const { return static_cast<engine::Menu*>(getChildByTag(kTagMenu)); }

void OmakeStoryScene::setMenuEnabled(bool enabled)
{
    if (engine::Menu* menu = getMenu()) menu->setEnabled(enabled);
}

void OmakeStoryScene::onEnter()
{
    OmakeCharaNavigationScene::onEnter();
    // Also on the way back from a replay or the name entry, which may have changed the name.
    const engine::Value name = GameDataUtil::getGameDataObject("想い出.想い出用名");
    if (auto* label = dynamic_cast<engine::LabelBMFont*>(getChildByTag(kTagNameLabel)))
        label->setString(name.isString() ? name.asString() : std::string());
    // Undoes the disabling done by onPlay and onChangeName as well as the one at setup; without it
    // the buttons would stay dead after a return.
    setMenuEnabled(true);
    engine::log("OmakeStoryScene - entered");
}

engine::Value OmakeStoryScene::eventList(int character) const { return GameDataUtil::getMemoryEventList(character); }

// Rebuilds the events and their load numbers together, one entry per event in the same order, so a
// row index fits both. This has to be finished before reloadData, because building a row asks
// replayLoadOf whether it can be chosen.
void OmakeStoryScene::refreshScrollView()
{
    m_events = eventList(m_characterType);
    m_seenCount = 0;
    m_replayLoads.clear();
    const engine::Value::Array& events = m_events.arrayItems();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const bool seen = omake_list::isSet(events[i], "イベント鑑賞済フラグ");
        // Counts a seen event even if its ID turns out not to be playable, so the header can show
        // more seen events than there are rows to choose.
        if (seen) ++m_seenCount;
        std::optional<int> id =
            seen ? omake_list::playableNumber(events[i], "イベントID", kScreen, static_cast<int>(i)) : std::nullopt;
        // An event with ID 12 gets load 312. The empty entry for an unseen or unplayable event
        // keeps later rows at their own index.
        m_replayLoads.push_back(id ? std::optional<int>(kFirstReplayLoad + *id) : std::nullopt);
    }
    if (VNTableView* table = getTable()) {
        table->reloadData();
        table->scrollToTop();
    }
    changeHeader(m_seenCount, static_cast<int>(events.size()));
}

// Takes any index, including the -1 that stands for no choice, so callers can pass m_selectedIndex
// unchecked.
std::optional<int> OmakeStoryScene::replayLoadOf(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_replayLoads.size())) return std::nullopt;
    return m_replayLoads[index];
}

int OmakeStoryScene::numberOfCellsInTableView(VNTableView*) { return static_cast<int>(m_events.size()); }

float OmakeStoryScene::cellHeightForRowAtIndex(VNTableView*, int) { return kRowHeight; }

engine::RefPtr<VNTableViewCell> OmakeStoryScene::cellForRowAtIndex(VNTableView*, int row)
{
    const engine::Value* event = m_events.atOrNull(row);
    if (!event) return nullptr;
    auto cell = omake_list::makeRow(kRowLook, row, event->get("名前").asString(),
                                    omake_list::isSet(*event, "イベント鑑賞済フラグ"), replayLoadOf(row).has_value());
    if (cell && hasShare(*event)) cell->setIconImageWithPath(kShareIcon);
    return cell;
}

void OmakeStoryScene::didSelectRowAtIndex(VNTableView* view, int row)
{
    // A row that cannot be replayed only loses its highlight; m_selectedIndex and the buttons keep
    // the earlier choice.
    if (!replayLoadOf(row)) {
        view->deselectRow(row);
        return;
    }
    m_selectedIndex = row;
    if (m_playButton) m_playButton->setVisible(true);
    if (m_shareButton) m_shareButton->setVisible(hasShare(m_events.at(row)));
    // Clears the former row first, so the highlight ends up on the chosen row alone.
    view->deselectAll();
    view->selectRow(row);
    GameManager::sharedGameManager().playSystemMusic(kChooseSound);
}

void OmakeStoryScene::onCharaNext(engine::MenuItem* sender)
{
    OmakeCharaNavigationScene::onCharaNext(sender);
    characterChanged();
}

void OmakeStoryScene::onCharaPrev(engine::MenuItem* sender)
{
    OmakeCharaNavigationScene::onCharaPrev(sender);
    characterChanged();
}

// Needed because m_selectedIndex is an index into the former character's list and would point at
// an unrelated event in the new one. m_pendingShare is left alone, as a post already made still
// belongs to the character it was made for.
void OmakeStoryScene::characterChanged()
{
    refreshScrollView();
    if (m_playButton) m_playButton->setVisible(false);
    if (m_shareButton) m_shareButton->setVisible(false);
    m_selectedIndex = -1;
}

void OmakeStoryScene::onPlay()
{
    const std::optional<int> load = replayLoadOf(m_selectedIndex);
    if (!load) return;
    auto story = EventScene::sceneWithLoadNumber(*load);
    // Nothing has been changed yet, so if the replay cannot be built the page keeps its music and
    // a working menu.
    if (!story) return;
    // Stops a second press from pushing another replay while the fade runs.
    setMenuEnabled(false);
    GameManager::sharedGameManager().stopBackgroundMusic();
    engine::log("OmakeStoryScene - replay of load %d", *load);
    // Pushed over this page: the replay's end pops back to it.
    pushNextTransitionScene(engine::TransitionFade::create(kTransitionSeconds, story.get()).get());
}

void OmakeStoryScene::onChangeName()
{
    setMenuEnabled(false);
    pushNextScene(NameEditScene::sceneOmakeStory(true).get());
}

// Turns the one-digit text into a slot and the story character into a voice clock index: "3" gives
// slot 9 + 3 = 12, and the range runs from 10 to 18. "0", "10" and an empty text are refused with
// a log, while the word for no share is refused silently. The character is checked first, so the
// common story never logs here.
std::optional<OmakeStoryScene::ShareUnlock> OmakeStoryScene::shareUnlockFor(int character, const std::string& shareValue)
{
    if (character < 1 || character > kHouou) return std::nullopt;
    if (shareValue.size() != 1 || shareValue[0] < '1' || shareValue[0] > '9') {
        if (shareValue != kNoShare)
            engine::log("[Error] %s - share value \"%s\" is not 1-9, the share opens no voice", kScreen, shareValue.c_str());
        return std::nullopt;
    }
    // The known mapping runs from voice clock index to story character, so it is searched
    // backwards for the index.
    for (int index = 0; index < RoraziUtils::kCharacterCount; ++index)
        if (RoraziUtils::getStoryCharacterNumber(index) == character)
            return ShareUnlock{index, kFirstShareSlot + (shareValue[0] - '0')};
    return std::nullopt;
}

void OmakeStoryScene::onTwitter()
{
    const engine::Value* event = replayLoadOf(m_selectedIndex) ? m_events.atOrNull(m_selectedIndex) : nullptr;
    if (!event || !hasShare(*event)) return;
    const std::string name = event->get("名前").asString();
    const std::string text = EventUtil::getCharacterTypeToTwitterText(m_characterType, name);
    if (text.empty()) {   // the common story has no character to speak of
        engine::log("[Error] %s - no share text for \"%s\" of character %d, nothing posted", kScreen, name.c_str(),
                    m_characterType);
        return;
    }
    // Stored before the post is handed over, so the report finds it however soon it comes. A post
    // that opens no voice stores none, which also clears what an earlier post may have left.
    m_pendingShare = shareUnlockFor(m_characterType, event->get("Twitter").asString());
    NativeLauncher::postTwitter(text, this, &OmakeStoryScene::sandTwitter);
}

void OmakeStoryScene::sandTwitter()
{
    engine::log("send twitter");
    const std::optional<ShareUnlock> unlock = m_pendingShare;
    // Emptied before use, so a repeated report for the same post opens nothing more.
    m_pendingShare.reset();
    if (!unlock) return;
    engine::log("OmakeStoryScene - the share opens voice %d of voice clock character %d", unlock->slot,
                unlock->characterIndex);
    RoraziUtils::setVoiceOpen(unlock->characterIndex, unlock->slot);
}
