/*
 * Fills a grid with one character's album entries and hands the viewer a flat list of pictures
 * when a cell is tapped. Setup and the two character arrows end in refreshScrollView, which
 * fetches m_stills and reloads the grid; the grid calls back for its cells, and these add to
 * m_completeCount as they are built. A cell's select image doubles as the mark that it may open,
 * so the tap handler depends on what the cell builder set. m_openingIndex blocks further taps from
 * a successful open until onExit.
 */
#include "shell/OmakeStillScene.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "shell/OmakeStillPlayScene.hpp"
#include "story/script/StringUtil.hpp"
#include "ui/VNSystemSound.hpp"

#include <cstdio>

namespace {
constexpr float kGridBelowCentre = 20;
constexpr int kOpenSound = 0;
constexpr int kZGrid = 3;

bool isSeen(const engine::Value& entry) { return entry.get("アルバム鑑賞済フラグ").asInt() != 0; }
} // namespace

engine::RefPtr<engine::Scene> OmakeStillScene::scene(int character)
{
    auto scene = engine::Scene::create();
    auto layer = create(character);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<OmakeStillScene> OmakeStillScene::create(int character)
{
    return engine::adoptIfInit(new OmakeStillScene(), &OmakeStillScene::initWithType, character);
}

bool OmakeStillScene::initWithType(int character)
{
    engine::log("OmakeStillScene::init() - START");
    if (!OmakeCharaNavigationScene::initWithType(character)) return false;
    setTitleImageWithPath("in/title/title_pic.pg");
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    auto grid = VNCollectionView::create();
    if (!grid) return false;
    grid->setContentSize({kGridWidth, kGridHeight});
    grid->ignoreAnchorPointForPosition(false);
    grid->setAnchorPoint({0.5f, 0.5f});
    grid->setPosition(visible.width / 2, visible.height / 2 - kGridBelowCentre);
    grid->dataSource = this;
    grid->rowDelegate = this;
    // The grid must be a child under this tag, with its data source set, before refreshScrollView
    // runs, since that method finds it by tag and reloads it at once.
    addChild(grid.get(), kZGrid, kTagCollection);
    refreshScrollView();
    engine::log("OmakeStillScene::init() - END");
    return true;
}

VNCollectionView* OmakeStillScene::getCollectionView() const
{
    return dynamic_cast<VNCollectionView*>(getChildByTag(kTagCollection));
}

void OmakeStillScene::onCharaNext(engine::MenuItem* sender)
{
    OmakeCharaNavigationScene::onCharaNext(sender);
    // Runs after the base class has handled the arrow, because the list is fetched for the
    // m_characterType current at that moment.
    refreshScrollView();
}

void OmakeStillScene::onCharaPrev(engine::MenuItem* sender)
{
    OmakeCharaNavigationScene::onCharaPrev(sender);
    refreshScrollView();
}

void OmakeStillScene::refreshScrollView()
{
    m_stills = GameDataUtil::getMemoryStillList(m_characterType);
    // Zeroed before reloadData because building a cell adds to it. The header is set after the
    // reload for the same reason, and the count relies on each cell being built once per reload.
    m_completeCount = 0;
    VNCollectionView* grid = getCollectionView();
    grid->reloadData();
    grid->scrollToTop();
    changeHeader(m_completeCount, static_cast<int>(m_stills.size()));
    engine::log("OmakeStillScene - character %d: %d of %d stills complete", m_characterType, m_completeCount,
                static_cast<int>(m_stills.size()));
}

std::optional<int> OmakeStillScene::stillNumberOf(const engine::Value& entry)
{
    const std::string& text = entry.get("スチル").asString();
    if (!StringUtil::isIntegerString(text)) {
        engine::log("[Error] -- album still \"%s\" (%s) has no still number: not shown", text.c_str(),
                    entry.get("名前").asString().c_str());
        return std::nullopt;
    }
    return StringUtil::intValue(text);
}

std::string OmakeStillScene::thumbnailPath(int stillNumber)
{
    char path[32];
    // Pads to at least three digits: still 7 gives "ms/ms_album_007.pg". The longest int takes 11
    // characters, so the path needs at most 27 bytes with its terminator and is not cut.
    std::snprintf(path, sizeof path, "ms/ms_album_%03d.pg", stillNumber);
    return path;
}

// Puts each seen still directly before its seen variations. If the first still and its two
// variations fill 0 to 2, and the second is unseen with one seen variation, that variation lands
// at 3 and the second still's number returns 3. A still without a number is left out together with
// its variations.
int OmakeStillScene::addCharacterStillList(engine::Value& list, int character, int stillNumber)
{
    int start = -1;
    const engine::Value stills = GameDataUtil::getMemoryStillList(character);
    for (const engine::Value& still : stills.arrayItems()) {
        const std::optional<int> number = stillNumberOf(still);
        if (!number) continue;
        const std::size_t before = list.size();
        if (isSeen(still)) {
            engine::Value picture = still;
            // The variations follow as entries of their own, so the still goes in without its
            // nested list.
            picture.erase("差分リスト");
            list.push(std::move(picture));
        }
        for (const engine::Value& variation : still.get("差分リスト").arrayItems())
            if (isSeen(variation) && stillNumberOf(variation)) list.push(variation);
        // The still itself when seen, else its first seen variation; none when nothing was seen.
        if (*number == stillNumber) start = list.size() > before ? static_cast<int>(before) : -1;
    }
    return start;
}

int OmakeStillScene::numberRowOfCellsInCollectionView(VNCollectionView* view)
{
    (void)view;
    // Rounds up so that a part-filled last row counts: 9 stills give (9 + 3) / 4 = 3 rows, 8 give
    // 2 and none gives 0.
    return (static_cast<int>(m_stills.size()) + kColumns - 1) / kColumns;
}

int OmakeStillScene::numberColumnOfCellsInCollectionView(VNCollectionView* view)
{
    (void)view;
    return kColumns;
}

float OmakeStillScene::cellHeightForRowAtIndex(VNCollectionView* view, int row)
{
    (void)view;
    (void)row;
    return kRowHeight;
}

engine::RefPtr<VNCollectionViewCell> OmakeStillScene::cellForRowAndColumnAtIndex(VNCollectionView* view, int index)
{
    (void)view;
    // The last row can have more columns than stills left; with 9 stills, indexes 9 to 11 get no
    // cell.
    if (index < 0 || static_cast<std::size_t>(index) >= m_stills.size()) return nullptr;
    const engine::Value& still = m_stills.at(static_cast<std::size_t>(index));
    auto cell = VNCollectionViewCell::create();
    if (!cell) return nullptr;
    const std::optional<int> number = stillNumberOf(still);
    const engine::Value& variations = still.get("差分リスト");
    const bool stillShown = number && isSeen(still);
    int seen = stillShown ? 1 : 0;
    std::optional<int> thumbnail;
    if (stillShown) thumbnail = number;
    for (const engine::Value& variation : variations.arrayItems()) {
        if (!isSeen(variation)) continue;
        ++seen;
        if (stillShown) continue;
        const std::optional<int> own = stillNumberOf(variation);
        // A variation without a thumbnail leaves an earlier one's (or the locked cell).
        if (own && hasThumbnail(*own)) thumbnail = own;
    }
    // Returns before a select image is set, which keeps a locked cell from opening, and before the
    // complete count.
    if (!number || !thumbnail) {
        cell->setImageWithPath(kLockedCell);
        return cell;
    }
    // A thumbnail that could not be loaded (and was logged) is not asked for again by the next
    // refresh.
    if (!m_unloadableThumbnails.count(*thumbnail)) {
        cell->setImageWithPath(thumbnailPath(*thumbnail));
        if (!cell->getImage()) m_unloadableThumbnails.insert(*thumbnail);
    }
    cell->setSelectImageWithPath(kSelectedCell);
    // The still counts beside its variations: unseen itself, with 2 of 3 variations seen, it reads
    // "2/4".
    const int all = static_cast<int>(variations.size()) + 1;
    if (variations.size() > 0) cell->setSubTextLabel(std::to_string(seen) + "/" + std::to_string(all));
    if (seen == all) ++m_completeCount;
    return cell;
}

// Remembers both answers, so a missing file is not looked up again at the next reload either.
bool OmakeStillScene::hasThumbnail(int stillNumber)
{
    auto known = m_thumbnails.find(stillNumber);
    if (known != m_thumbnails.end()) return known->second;
    const bool exists = GameManager::sharedGameManager().isFileExist(thumbnailPath(stillNumber));
    m_thumbnails[stillNumber] = exists;
    return exists;
}

void OmakeStillScene::didSelectRowAtIndex(VNCollectionView* view, int index)
{
    view->deselectRow(index);
    VNCollectionViewCell* cell = view->cellForRow(index);
    if (!cell || !cell->getSelectImage() || m_openingIndex != -1) return;
    const std::optional<int> number = stillNumberOf(m_stills.at(static_cast<std::size_t>(index)));
    if (!number) return;
    engine::Value list = engine::Value::makeArray();
    const int start = addCharacterStillList(list, m_characterType, *number);
    auto viewer = start >= 0 ? OmakeStillPlayScene::sceneWithAlbumList(list, start, 0) : nullptr;
    if (!viewer) {
        engine::log("[Error] -- OmakeStillScene: still %d has no seen picture to show, no viewer", *number);
        return;
    }
    // Set only once a viewer exists, so a failed open leaves the grid ready for another tap.
    m_openingIndex = index;
    VNSystemSound::play(kOpenSound);
    pushNextScene(viewer.get());
}

void OmakeStillScene::didLongSelectRowAtIndex(VNCollectionView* view, int index)
{
    (void)view;
    (void)index;
}

void OmakeStillScene::onExit()
{
    // Lifts the block on taps, so cells open again when the player comes back to this page.
    m_openingIndex = -1;
    OmakeCharaNavigationScene::onExit();
}
