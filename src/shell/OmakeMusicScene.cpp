/*
 * Builds a track table beside a player panel and ties them together with two row indices, the
 * selected and the playing one, each -1 for none. refreshScrollView reads the memory list and
 * works out one optional music number per track; the table callbacks and the toggle then work from
 * those stored copies, matched by row. Choosing a row only prepares the panel, while onPlayToggle
 * starts or stops the music of the selected row. Label, icon and toggle are null when they could
 * not be built, so each use tests them first.
 */
#include "shell/OmakeMusicScene.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/menu/MenuItemToggle.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "shell/OmakeListRow.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"

#include <cstdio>

namespace {
constexpr float kPictureScale = 0.375f;
constexpr const char* kFont = "testFont.fnt";
constexpr const char* kPlayingIcon = "in/omake/omake_music_icon.pg";
constexpr const char* kScreen = "OmakeMusicScene";
constexpr int kChooseSound = 4;
constexpr int kPlaySound = 0;
constexpr int kStopSound = 3;
constexpr int kZPanel = 1;
constexpr int kZTable = 2;
constexpr int kZPlayer = 3;
// The values follow the order in which init hands the two pictures to the toggle; swapping them
// there would make onPlayToggle stop when it should play.
enum ToggleState { kShowsPlay = 0, kShowsStop = 1 };
const engine::Color3B kBlack{0, 0, 0};
const omake_list::RowLook kRowLook{{20, -2}, 20, 10};

engine::Size visible() { return engine::Director::shared().getVisibleSize(); }

void addPicture(engine::Node& parent, const char* path, engine::Vec2 at, int z)
{
    auto sprite = VNSprite::create(path);
    // A picture that does not load is left out and the scene still opens.
    if (!sprite) return;
    sprite->setScale(kPictureScale);
    sprite->setPosition(at.x, at.y);
    parent.addChild(sprite.get(), z);
}

// The toggle's looks: each picture serves as normal and pressed.
engine::MenuItem* addState(std::vector<engine::RefPtr<VNMenuItemImage>>& keep, const char* path)
{
    auto item = VNMenuItemImage::create(path, path, nullptr);
    if (!item) return nullptr;
    // The caller gets a raw pointer, so this entry holds the reference that keeps the item alive
    // after the function returns.
    keep.push_back(item);
    return item.get();
}
} // namespace

engine::RefPtr<engine::Scene> OmakeMusicScene::scene()
{
    return engine::Scene::createWith(create().get());
}

engine::RefPtr<OmakeMusicScene> OmakeMusicScene::create()
{
    return engine::adoptIfInit(new OmakeMusicScene(), &OmakeMusicScene::init);
}

bool OmakeMusicScene::init()
{
    engine::log("OmakeMusicScene::init() - START");
    if (!NavigationScene::init()) return false;
    const engine::Size size = visible();
    const float midX = size.width / 2, midY = size.height / 2;
    setBackgroundImageWithPath("bg/bg_sys_menu.pg");
    setTitleImageWithPath("in/title/title_music.pg");
    addPicture(*this, "in/omake/omake_main_bg.pg", {midX, midY - 20}, kZPanel);
    addPicture(*this, "in/omake/omake_music_bg.pg", {midX + 135, midY}, kZPanel);

    auto table = VNTableView::create();
    // Unlike the pictures, the table is required: without it the scene is not created.
    if (!table) return false;
    table->ignoreAnchorPointForPosition(false);
    // Anchored at the middle of its left edge, the 270 x 180 table covers x 23 to 293 and reaches
    // 90 points above and below midY - 20.
    table->setAnchorPoint({0, 0.5f});
    table->setPosition(23, midY - 20);
    table->setContentSize({270, 180});
    // Both links have to be in place before refreshScrollView reloads the table at the end of
    // init.
    table->dataSource = this;
    table->rowDelegate = this;
    addChild(table.get(), kZTable, kTagTable);

    std::vector<engine::RefPtr<VNMenuItemImage>> looks;
    engine::MenuItem* play = addState(looks, "in/omake/omake_music_play_off.pg");
    engine::MenuItem* stop = addState(looks, "in/omake/omake_music_stop_off.pg");
    // The toggle needs both looks. If one is missing, m_playToggle stays null and tracks can be
    // chosen but not started.
    if (play && stop)
        m_playToggle = engine::MenuItemToggle::create({play, stop}, [this](engine::MenuItem*) { onPlayToggle(); });
    if (m_playToggle) {
        m_playToggle->setScale(kPictureScale);
        m_playToggle->setPosition(midX + 135, midY - 90);
        // Hidden until a playable row is chosen, as there is nothing to play before that.
        m_playToggle->setVisible(false);
        auto menu = engine::Menu::create({m_playToggle.get()});
        // With the menu at the origin, the toggle's own position counts as scene coordinates.
        menu->setPosition(0, 0);
        addChild(menu.get(), kZPlayer, kTagToggleMenu);
    }

    m_titleLabel = engine::LabelBMFont::create("", kFont);
    if (m_titleLabel) {
        m_titleLabel->setScale(0.47f);
        // Anchored on the left, so a long name grows to the right and keeps clear of the playing
        // icon, whose centre lies 10 points left of the text.
        m_titleLabel->setAnchorPoint({0, 0.5f});
        m_titleLabel->setColor(kBlack);
        m_titleLabel->setPosition(midX + 85, midY + 40);
        addChild(m_titleLabel.get(), kZPlayer, kTagTitleLabel);
    }
    m_playingIcon = VNSprite::create(kPlayingIcon);
    if (m_playingIcon) {
        m_playingIcon->setScale(kPictureScale);
        m_playingIcon->setPosition(midX + 75, midY + 40);
        m_playingIcon->setVisible(false);
        addChild(m_playingIcon.get(), kZPlayer, kTagPlayingIcon);
    }

    // Comes after the table was added, because refreshScrollView finds it by its tag.
    refreshScrollView();
    engine::log("OmakeMusicScene::init() - END");
    return true;
}

void OmakeMusicScene::onEnter()
{
    NavigationScene::onEnter();
    GameManager::sharedGameManager().stopBackgroundMusic();
}

void OmakeMusicScene::onBack()
{
    GameManager& manager = GameManager::sharedGameManager();
    // The title music may be the track playing: it goes on rather than starting over.
    if (manager.currentBgmNumber != kTitleMusic) manager.playBackgroundMusic(kTitleMusic);
    NavigationScene::onBack();
}

// The cast is unchecked, so kTagTable must stay reserved for the table. The result is null until
// init has added it.
VNTableView* OmakeMusicScene::getTable() const { return static_cast<VNTableView*>(getChildByTag(kTagTable)); }

// Recounts everything from the memory list. With three tracks, the second unheard and the third
// heard but without a usable number, the numbers become {n, none, none}, the heard count is 2 and
// the header ends in 2/3.
void OmakeMusicScene::refreshScrollView()
{
    m_tracks = GameDataUtil::getMemoryMusicList();
    m_heardCount = 0;
    m_musicNumbers.clear();
    const engine::Value::Array& tracks = m_tracks.arrayItems();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const bool heard = omake_list::isSet(tracks[i], "曲鑑賞済フラグ");
        if (heard) ++m_heardCount;
        // An entry is pushed for unheard tracks too, so that a position in this list is also the
        // table row. playableNumber is asked for heard tracks only.
        m_musicNumbers.push_back(heard ? omake_list::playableNumber(tracks[i], "表示ミニスチル", kScreen,
                                                                    static_cast<int>(i))
                                       : std::nullopt);
    }
    // Reloaded once both lists are complete, since the cell callbacks read them.
    if (VNTableView* table = getTable()) {
        table->reloadData();
        table->scrollToTop();
    }
    char header[64];
    std::snprintf(header, sizeof header, "収集数 %d/%d", m_heardCount, static_cast<int>(tracks.size()));
    setHeaderLabelWithText(header);
}

std::optional<int> OmakeMusicScene::musicNumberOf(int index) const
{
    // The range test lets callers pass -1 for "nothing selected"; unselected, unheard and
    // unplayable all come back as none.
    if (index < 0 || index >= static_cast<int>(m_musicNumbers.size())) return std::nullopt;
    return m_musicNumbers[index];
}

int OmakeMusicScene::numberOfCellsInTableView(VNTableView*) { return static_cast<int>(m_tracks.size()); }

float OmakeMusicScene::cellHeightForRowAtIndex(VNTableView*, int) { return kRowHeight; }

engine::RefPtr<VNTableViewCell> OmakeMusicScene::cellForRowAtIndex(VNTableView*, int row)
{
    const engine::Value* track = m_tracks.atOrNull(row);
    if (!track) return nullptr;
    auto cell = omake_list::makeRow(kRowLook, row, track->get("名前").asString(),
                                    omake_list::isSet(*track, "曲鑑賞済フラグ"), musicNumberOf(row).has_value());
    // Gives the icon to a row built while its track plays; onPlayToggle handles cells that already
    // exist. At -1 no row matches.
    if (cell && row == m_playingIndex) cell->setIconImageWithPath(kPlayingIcon);
    return cell;
}

void OmakeMusicScene::didSelectRowAtIndex(VNTableView* view, int row)
{
    const std::optional<int> number = musicNumberOf(row);
    // The early return leaves m_selectedIndex and the panel on the track chosen before.
    if (!number) {
        view->deselectRow(row);
        return;
    }
    if (m_playToggle) m_playToggle->setVisible(true);
    m_selectedIndex = row;
    view->deselectAll();
    view->selectRow(row);

    // Removed before the new picture is loaded, so a track without one shows an empty place and
    // not the last track's picture.
    removeChildByTag(kTagMiniStill);
    char path[32];
    // Padded to three digits: music 7 gives "ms/ms_music_007.pg".
    std::snprintf(path, sizeof path, "ms/ms_music_%03d.pg", *number);
    if (auto still = VNSprite::create(path)) {
        const engine::Size size = visible();
        still->setScale(kPictureScale);
        still->setPosition(size.width / 2 + 135, size.height / 2 - 10);
        addChild(still.get(), kZPlayer, kTagMiniStill);
    }
    if (m_titleLabel) m_titleLabel->setString(m_tracks.at(row).get("名前").asString());
    // Icon and toggle describe the selected track, not the music in general. With row 2 playing,
    // choosing row 5 hides the icon and shows play, while row 2's music goes on.
    const bool playing = m_selectedIndex == m_playingIndex;
    if (m_playingIcon) m_playingIcon->setVisible(playing);
    if (m_playToggle) m_playToggle->setSelectedIndex(playing ? kShowsStop : kShowsPlay);
    GameManager::sharedGameManager().playSystemMusic(kChooseSound);
}

void OmakeMusicScene::onPlayToggle()
{
    const std::optional<int> number = musicNumberOf(m_selectedIndex);
    if (!m_playToggle || !number) return;
    VNTableView* table = getTable();
    // Table or cell can be null here, so the icon changes below are guarded; cellForRowAtIndex
    // sets the icon again from m_playingIndex.
    VNTableViewCell* selected = table ? table->cellForRow(m_selectedIndex) : nullptr;
    GameManager& manager = GameManager::sharedGameManager();
    if (m_playToggle->getSelectedIndex() == kShowsStop) {
        // The old row loses its icon before m_playingIndex is overwritten. Going from row 2 to row
        // 5, the icon leaves 2, then the index becomes 5.
        if (m_playingIndex >= 0 && m_playingIndex != m_selectedIndex && table)
            if (VNTableViewCell* previous = table->cellForRow(m_playingIndex)) previous->removeIconImage();
        m_playingIndex = m_selectedIndex;
        if (m_playingIcon) m_playingIcon->setVisible(true);
        if (selected) selected->setIconImageWithPath(kPlayingIcon);
        engine::log("OmakeMusicScene - playing track %d (music %d)", m_playingIndex + 1, *number);
        // A missing file is the sound engine's to log; the toggle still shows stop, so the
        // player can end what did not start.
        manager.playBackgroundMusic(*number);
        manager.playSystemMusic(kPlaySound);
    } else {
        // The toggle shows stop only while the selected row is the playing one, so the selected
        // cell is the one that carries the icon.
        if (m_playingIcon) m_playingIcon->setVisible(false);
        if (selected) selected->removeIconImage();
        // Logged before the reset to -1, which would otherwise print as track 0.
        engine::log("OmakeMusicScene - stopped track %d", m_playingIndex + 1);
        m_playingIndex = -1;
        manager.stopBackgroundMusic();
        manager.playSystemMusic(kStopSound);
    }
}
