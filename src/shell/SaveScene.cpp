/*
 * Runs the slot grid that writes, loads and deletes saves. initWithBackup fixes the mode by
 * whether a snapshot was given and makes the scene the grid's data source and delegate.
 * refreshCollectionView reads the slots into m_slots, ranks them by date and has the grid reload
 * its cells, which take their texts and badge from that copy. A tap, a long press or an extra
 * button stores its slot in m_selectedSlot and opens a question, and the "yes" handler then acts
 * on that slot. After a save or a deletion the grid is refreshed from storage.
 */
#include "shell/SaveScene.hpp"

#include "app/bridge/SoundEngine.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/render/Image.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "shell/SaveCollectionViewCell.hpp"
#include "story/player/EventScene.hpp"
#include "ui/VNAlertView.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNTexture2D.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {
// The position here is the badge number that badgeIndexOf returns, and m_badgeTextures is loaded
// in the same order, so the entries cannot be reordered alone.
constexpr const char* kBadgePaths[] = {
    "in/save/save_load_suzaku.pg", "in/save/save_load_byakko.pg", "in/save/save_load_kirinn.pg",
    "in/save/save_load_genbu.pg",  "in/save/save_load_seiryu.pg", "in/save/save_load_hakuja.pg",
    "in/save/save_load_houou.pg",  "in/save/save_load_sayane.pg",
};
constexpr const char* kEmptyPath = "in/save/no_data.pg";
constexpr const char* kEmptySelectPath = "in/save/no_data_on.pg";
constexpr const char* kUsedPath = "in/save/load_save02.pg";
constexpr const char* kUsedSelectPath = "in/save/auto_save.pg";
constexpr int kHeroineBadge = 7;
constexpr int kFirstRouteFlag = 400;
constexpr int kButtonSound = 0;
constexpr int kSavedSound = 8;
constexpr int kLoadSound = 9;
constexpr float kPictureScale = 0.375f;
constexpr float kCollectionWidth = 420, kCollectionHeight = 200, kCollectionBelowCentre = 15;
constexpr float kButtonInset = 5;
constexpr const char* kNone = "なし";
const engine::Color3B kWarningColor{255, 255, 0};

const engine::Value& progressOf(const engine::Value& save) { return save.get("進行状況"); }

// A decimal number of at most `digits` digits, or none.
std::optional<int> smallNumber(const engine::Value& value, std::size_t digits)
{
    if (!value.isString()) return std::nullopt;
    const std::string& text = value.asString();
    int number = 0;
    if (text.empty() || text.size() > digits) return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text has to be used up: "12" gives 12, while "1a" stops after the 1 and gives
    // none.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// Year, month, day, hour, minute, second from the front of "セーブ日時", or none when any is
// missing or no number (the year has up to four digits, the others two).
std::optional<std::array<int, 6>> saveDateOf(const engine::Value& save)
{
    const engine::Value& dates = progressOf(save).get("セーブ日時");
    if (!dates.isArray() || dates.size() < 6) return std::nullopt;
    std::array<int, 6> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto number = smallNumber(dates.at(i), i == 0 ? 4 : 2);
        if (!number) return std::nullopt;
        parts[i] = *number;
    }
    return parts;
}

engine::RefPtr<engine::Texture2D> texture(const char* path)
{
    auto loaded = VNTexture2D::create(path);
    if (!loaded) engine::log("[Error] SaveScene - picture %s is missing, left out", path);
    return loaded;
}
} // namespace

// ---- creation ----------------------------------------------------------------------------------

engine::RefPtr<engine::Scene> SaveScene::sceneWithBackup(const engine::Value* snapshot)
{
    auto scene = engine::Scene::create();
    auto layer = createWithBackup(snapshot);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<SaveScene> SaveScene::createWithBackup(const engine::Value* snapshot)
{
    return engine::adoptIfInit(new SaveScene(), &SaveScene::initWithBackup, snapshot);
}

bool SaveScene::initWithBackup(const engine::Value* snapshot)
{
    engine::log("SaveScene::init() - START");
    if (!NavigationScene::init()) return false;
    // Textures and mode have to be set before the grid is filled, since refreshCollectionView
    // below already leads to cells that use both. An empty snapshot still means save mode; only a
    // null pointer means load.
    loadTextures();
    m_saveMode = snapshot != nullptr;

    setBackgroundImageWithPath("bg/bg_talk_495.pg");
    setTitleImageWithPath(m_saveMode ? "in/title/title_save.pg" : "in/title/title_load.pg");
    if (m_saveMode) m_backup = *snapshot;

    auto grid = VNCollectionView::create();
    if (!grid) return false;
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    grid->setContentSize({kCollectionWidth, kCollectionHeight});
    grid->setAnchorPoint({0.5f, 0.5f});
    grid->setPosition(visible.width / 2, visible.height / 2 - kCollectionBelowCentre);
    grid->enableLongTap(true);
    grid->setScrollBarColor({255, 255, 255});
    // Both hooks have to be in place, and the grid added under its tag, before
    // refreshCollectionView: it finds the grid by that tag, and the reload needs the data source
    // for rows and cells.
    grid->dataSource = this;
    grid->rowDelegate = this;
    addChild(grid.get(), kZCollection, kTagCollection);
    refreshCollectionView();
    grid->scrollToTop();

    if (!m_saveMode) addExtraButtons();
    engine::log("SaveScene::init() - END");
    return true;
}

SaveScene::~SaveScene()
{
    // Evicts the pictures that loadTextures fetched. The members still hold their own references
    // here and let go of them after this body has run.
    GameManager& manager = GameManager::sharedGameManager();
    for (const char* path : kBadgePaths) manager.removeTextureCacheByPath(path);
    for (const char* path : {kEmptyPath, kEmptySelectPath, kUsedPath, kUsedSelectPath})
        manager.removeTextureCacheByPath(path);
}

void SaveScene::loadTextures()
{
    for (std::size_t i = 0; i < m_badgeTextures.size(); ++i) m_badgeTextures[i] = texture(kBadgePaths[i]);
    m_emptyTexture = texture(kEmptyPath);
    m_emptySelectTexture = texture(kEmptySelectPath);
    m_usedTexture = texture(kUsedPath);
    m_usedSelectTexture = texture(kUsedSelectPath);
}

void SaveScene::addExtraButtons()
{
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    struct Button {
        int slot, tag;
        const char *normal, *pressed;
        engine::Vec2 anchor;
        float x;
        void (SaveScene::*action)();
    };
    // The anchors mirror each other: the first button hangs by its top right corner 5 points left
    // of the middle, the second by its top left corner 5 points right of it. That leaves 10 points
    // between them whatever the pictures' width.
    const Button buttons[] = {
        {kAutoSaveSlot, kTagAutoSave, "in/save/auto_off.pg", "in/save/auto_on.pg", {1, 1},
         visible.width / 2 - kButtonInset, &SaveScene::onBackAutoSave},
        {kPreviousChoiceSlot, kTagPreviousChoice, "in/save/choice_off.pg", "in/save/choice_on.pg", {0, 1},
         visible.width / 2 + kButtonInset, &SaveScene::onBackQuestion},
    };
    for (const Button& b : buttons) {
        // A slot without data gets no button, so onBackAutoSave and onBackQuestion can ask without
        // looking. The test is made once, when the scene is built.
        if (!GameDataUtil::getSaveData(b.slot)) continue;
        auto action = b.action;
        auto item = VNMenuItemImage::create(b.normal, b.pressed, [this, action](engine::MenuItem*) { (this->*action)(); });
        if (!item) continue;
        item->setAnchorPoint(b.anchor);
        item->setPosition(b.x, visible.height - kButtonInset);
        item->setScale(kPictureScale);
        item->setSeNo(kButtonSound);
        menu->addChild(item.get(), 0, b.tag);
    }
    addChild(menu.get(), kZCollection + 1, kTagExtraMenu);
}

EventScene* SaveScene::storyIn(engine::Scene* scene)
{
    return scene ? dynamic_cast<EventScene*>(scene->getChildByTag(EventScene::kLayerTag)) : nullptr;
}

void SaveScene::onEnter()
{
    NavigationScene::onEnter();
    int saves = 0;
    for (const auto& slot : m_slots) saves += slot ? 1 : 0;
    engine::log("SaveScene - entered, %s mode, %d saves", m_saveMode ? "save" : "load", saves);

    // Each screen's help page shows once, when it is due (state 1).
    const std::string* definition =
        GameDataUtil::findDefinitionToValue(m_saveMode ? "ヘルプ・メニュー_セーブ" : "ヘルプ・メニュー_ロード");
    int number = -1;
    if (!definition ||
        std::from_chars(definition->data(), definition->data() + definition->size(), number).ec != std::errc())
        return;
    engine::Value states = GameDataUtil::getGameDataObject("想い出.ヘルプ状態");
    if (states.isString() && GameDataUtil::getStringToFlg(states.asString(), number) == 1) showHelp(number);
}

// ---- what a slot shows -------------------------------------------------------------------------

std::string SaveScene::sortKeyOf(const engine::Value& save)
{
    auto date = saveDateOf(save);
    if (!date) return {};
    char key[24];
    // Fixed widths with leading zeros make text order equal to date order: 5 March 2024, 09:07:30
    // becomes "20240305090730", which sorts above "20231231235959".
    std::snprintf(key, sizeof key, "%04d%02d%02d%02d%02d%02d", (*date)[0], (*date)[1], (*date)[2], (*date)[3],
                  (*date)[4], (*date)[5]);
    return key;
}

std::string SaveScene::dateTextOf(const engine::Value& save)
{
    auto date = saveDateOf(save);
    if (!date) return "--";
    char text[24];
    // The precision .2 is a minimum and not a limit: the year 2024 is printed whole, while month 3
    // becomes "03". Seconds count in sortKeyOf but are not shown.
    std::snprintf(text, sizeof text, "%.2d/%.2d/%.2d %.2d:%.2d", (*date)[0], (*date)[1], (*date)[2], (*date)[3],
                  (*date)[4]);
    return text;
}

std::string SaveScene::titleOf(const engine::Value& save)
{
    const engine::Value& story = progressOf(save).get("現在ストーリー");
    int id = 0;
    if (!story.isString()) return {};
    // For "なし" the id stays 0 and row 0 supplies the title, while "12" looks up row 12. Text that
    // is no number gives an empty title, not that of row 0.
    if (story.asString() != kNone) {
        auto number = smallNumber(story, 9);
        if (!number) return {};
        id = *number;
    }
    const engine::Value* row = GameDataUtil::getStoryData(id);
    const engine::Value* title = row ? row->find("ストーリー名") : nullptr;
    return title && title->isString() ? title->asString() : std::string();
}

int SaveScene::badgeIndexOf(const engine::Value& save)
{
    const engine::Value& flags = progressOf(save).get("イベントフラグ");
    if (!flags.isString()) return kHeroineBadge;
    // The first flag set wins: with 402 and 405 both set, the result is 2. The bound is also the
    // index of the last badge, so the loop cannot return it.
    for (int route = 0; route < kHeroineBadge; ++route)
        if (GameDataUtil::getStringToFlg(flags.asString(), kFirstRouteFlag + route) != 0) return route;
    return kHeroineBadge;
}

// ---- the grid ----------------------------------------------------------------------------------

void SaveScene::refreshCollectionView()
{
    m_slots.assign(kSlotCount, std::nullopt);
    // Cleared along with the slots, so a rank no longer taken keeps no old slot: with two saves,
    // the last three entries stay -1.
    m_recentSlots.fill(-1);
    std::vector<std::pair<int, std::string>> keys;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        auto save = GameDataUtil::getSaveData(slot);
        if (!save) continue;
        std::string key = sortKeyOf(*save);
        if (key.empty()) engine::log("[Error] SaveScene - slot %d has no readable セーブ日時: ranked oldest, date --", slot);
        keys.emplace_back(slot, std::move(key));
        m_slots[static_cast<std::size_t>(slot)] = std::move(save);
    }
    // Stable: saves of the same second stay in slot order, so the lower slot counts as newer.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // In descending order an empty key falls behind the dated ones. If slots 3, 8 and 20 are used,
    // with 20 the newest and 8 the oldest, the array becomes 20, 3, 8, -1, -1.
    for (std::size_t i = 0; i < keys.size() && i < m_recentSlots.size(); ++i) m_recentSlots[i] = keys[i].first;
    if (VNCollectionView* grid = getCollectionView()) grid->reloadData();
}

const engine::Value* SaveScene::slotData(int slot) const
{
    // The automatic save (98) and the previous choice (99) lie outside m_slots, so they read as
    // empty here even when they hold data.
    if (slot < 0 || slot >= static_cast<int>(m_slots.size())) return nullptr;
    const auto& save = m_slots[static_cast<std::size_t>(slot)];
    // The pointer leads into m_slots and is good only until the next refreshCollectionView, which
    // refills the vector.
    return save ? &*save : nullptr;
}

VNCollectionView* SaveScene::getCollectionView() const
{
    return dynamic_cast<VNCollectionView*>(getChildByTag(kTagCollection));
}

VNAlertView* SaveScene::getAlert() const
{
    for (const auto& child : getChildren())
        if (auto* alert = dynamic_cast<VNAlertView*>(child.get()); alert && !alert->isDismissing()) return alert;
    return nullptr;
}

// Fifty slots in two columns make 25 rows. The division drops a remainder, so kSlotCount has to
// stay a multiple of kColumns, or the last slots get no row.
int SaveScene::numberRowOfCellsInCollectionView(VNCollectionView*) { return kSlotCount / kColumns; }

int SaveScene::numberColumnOfCellsInCollectionView(VNCollectionView*) { return kColumns; }

float SaveScene::cellHeightForRowAtIndex(VNCollectionView*, int) { return kRowHeight; }

engine::RefPtr<VNCollectionViewCell> SaveScene::cellForRowAndColumnAtIndex(VNCollectionView*, int index)
{
    auto cell = SaveCollectionViewCell::create();
    if (!cell) return nullptr;
    // The grid's index is the slot number, counted from 0, while the label counts from 1: slot 0
    // reads "No.01".
    cell->setNumber(index + 1);
    const engine::Value* save = slotData(index);
    if (!save) {
        cell->setImageWithTexture(m_emptyTexture.get());
        // An empty slot lights up only where it can be saved to.
        if (m_saveMode) cell->setSelectImageWithTexture(m_emptySelectTexture.get());
        return cell;
    }
    auto recent = std::find(m_recentSlots.begin(), m_recentSlots.end(), index);
    // The position in m_recentSlots is the rank, so the newest save, at position 0, gets marker 1.
    // The -1 fillers match no slot.
    if (recent != m_recentSlots.end()) cell->setNewNumber(static_cast<int>(recent - m_recentSlots.begin()) + 1);
    cell->setImageWithTexture(m_usedTexture.get());
    cell->setSelectImageWithTexture(m_usedSelectTexture.get());
    const engine::Value& name = save->get("主人公").get("名");
    cell->setName(name.isString() ? name.asString() : std::string());
    cell->setTitle(titleOf(*save));
    cell->setDate(dateTextOf(*save));
    cell->setIconWithTexture(m_badgeTextures[static_cast<std::size_t>(badgeIndexOf(*save))].get());
    cell->setScreenshotWithPath(GameDataUtil::getSaveThumbnailPath(index));
    return cell;
}

void SaveScene::ask(const std::string& message, void (SaveScene::*yes)(), bool warning)
{
    // The handler gets no slot number, so callers have to set m_selectedSlot before they call ask.
    // The "no" answer has no handler, and nothing is changed by it here.
    auto alert = VNAlertView::createWithMessage(message, "はい", "いいえ", [this, yes](VNAlertView*) { (this->*yes)(); },
                                                nullptr);
    if (!alert) return;
    if (warning) alert->setMessageColor(kWarningColor);
    addChild(alert.get(), VNAlertView::kZOrder);
    alert->show();
}

void SaveScene::didSelectRowAtIndex(VNCollectionView* view, int index)
{
    view->deselectRow(index);
    m_selectedSlot = index;
    const bool used = slotData(index) != nullptr;
    if (!m_saveMode && !used) return;   // nothing to load
    GameManager::sharedGameManager().playSystemMusic(kButtonSound);
    char message[64];
    if (m_saveMode) {
        ask(used ? "上書きでセーブしますか？" : "ここにセーブしますか？", &SaveScene::onAlertYes);
    } else {
        std::snprintf(message, sizeof message, "No.%02dをロードします", index + 1);
        ask(message, &SaveScene::onAlertYes);
    }
}

void SaveScene::didLongSelectRowAtIndex(VNCollectionView* view, int index)
{
    view->deselectRow(index);
    // A help page over the screen takes every touch, but a desk's right-click reaches the grid
    // as a long press: nothing under the page answers it.
    for (const auto& child : getChildren())
        if (child->getZOrder() >= kZHelp && child->isVisible()) return;
    m_selectedSlot = index;
    // Empty slots are turned away here, so onAlertYes2 can remove the slot without a test of its
    // own.
    if (!slotData(index)) return;
    GameManager::sharedGameManager().playSystemMusic(kButtonSound);
    char message[64];
    std::snprintf(message, sizeof message, "No.%02dを削除しますか？", index + 1);
    ask(message, &SaveScene::onAlertYes2, true);
}

// The buttons play their own sound when pressed.
void SaveScene::onBackAutoSave()
{
    // This slot is not in the grid, but onAlertYes only passes the number on when loading, so it
    // takes the same path as a slot chosen there.
    m_selectedSlot = kAutoSaveSlot;
    ask("自動保存をロードしますか？", &SaveScene::onAlertYes);
}

void SaveScene::onBackQuestion()
{
    m_selectedSlot = kPreviousChoiceSlot;
    ask("ひとつ前の選択肢に戻りますか？", &SaveScene::onAlertYes);
}

// ---- saving, loading, deleting -----------------------------------------------------------------

void SaveScene::stampSaveDate()
{
    engine::Value* progress = GameDataUtil::getCoreDataObject("進行状況");
    if (!progress || !progress->isDictionary()) {
        engine::log("[Error] SaveScene - no 進行状況 in the store: the save has no date");
        return;
    }
    engine::Value* dates = progress->find("セーブ日時");
    if (!dates || !dates->isArray()) {
        progress->set("セーブ日時", engine::Value::makeArray());
        // Looked up again after the set, because the earlier pointer was null or led to the value
        // just replaced.
        dates = progress->find("セーブ日時");
    }
    const engine::LocalTime now = engine::Clock::shared().localNow();
    const int parts[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    engine::Value::Array& items = *dates->mutableArray();
    std::vector<engine::Value> front;
    // The six parts are gathered first and inserted together, which keeps them in the order year
    // to second that saveDateOf reads; putting each at the front in turn would reverse them.
    for (int part : parts) front.push_back(engine::Value::fromInt(part));
    items.insert(items.begin(), front.begin(), front.end());
    // Only the front is read; the dates behind it are history, kept to a bound.
    if (items.size() > kKeptDates * 6) items.resize(kKeptDates * 6);
}

std::optional<std::vector<std::uint8_t>> SaveScene::thumbnailPng(engine::RenderTexture* screenshot)
{
    std::optional<engine::Image> image = screenshot ? screenshot->newImage() : std::nullopt;
    if (!image) return std::nullopt;
    return image->scaled(kThumbnailWidth, kThumbnailHeight).encodePng(engine::Image::PngEncoding::FastOpaque);
}

bool SaveScene::saveSlot(const engine::Value& snapshot, int slot, engine::RenderTexture* screenshot)
{
    // Stamped first, so the live store already carries the new date when saveEventData runs. A
    // missing thumbnail is passed on as null and does not stop the save.
    stampSaveDate();
    auto png = thumbnailPng(screenshot);
    return GameDataUtil::saveEventData(snapshot, slot, png ? &*png : nullptr);
}

void SaveScene::onAlertYes()
{
    GameManager& manager = GameManager::sharedGameManager();
    if (m_saveMode) {
        // The picture is taken from the story in the previous scene, not from this screen. If that
        // scene holds no story, the slot is written without a thumbnail.
        EventScene* story = storyIn(engine::Director::shared().getPreviousScene());
        engine::RefPtr<engine::RenderTexture> screenshot = story ? story->getScreenshot() : nullptr;
        const bool saved = saveSlot(m_backup ? *m_backup : engine::Value::makeDictionary(), m_selectedSlot,
                                    screenshot.get());
        engine::log("SaveScene - slot %d %s", m_selectedSlot, saved ? "saved" : "not saved");
        refreshCollectionView();
        manager.playSystemMusic(kSavedSound);
        return;
    }
    manager.playSystemMusic(kLoadSound);
    for (int channel : {kSoundPlayerTypeLoopEffect, kSoundPlayerTypeVoice, kSoundPlayerTypeEffect}) {
        if (manager.isMusicPlaying(channel)) manager.stopMusic(channel, 0);
        // Cleared on silent channels too, so that no listener stays attached to these channels
        // when the scene is replaced.
        manager.setMusicDelegate(channel, nullptr);
    }
    engine::log("SaveScene - loading slot %d", m_selectedSlot);
    replaceNextScene(m_selectedSlot, true);
}

void SaveScene::onAlertYes2()
{
    GameDataUtil::removeSaveData(m_selectedSlot);
    engine::log("SaveScene - slot %d deleted", m_selectedSlot);
    // Has to follow the removal: the reread empties the slot in m_slots and lets an older save
    // move up into the freed marker.
    refreshCollectionView();
    GameManager::sharedGameManager().playSystemMusic(kButtonSound);
}
