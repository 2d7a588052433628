/*
 * Lays one character's thumbnails out in a table and opens the viewer on the one touched. init
 * loads the thumbnail list, from which the row count, the cell pictures and the touch check are
 * all worked out. A cell covers a whole row, so tableCellTouched combines the row index with the
 * column under the touch point to find the picture. Once a touch is accepted, the disabled back
 * button marks that a move is under way.
 */
#include "voiceclock/RoraziGalleryScreen.hpp"

#include "engine/base/Log.hpp"
#include "engine/menu/MenuItem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "voiceclock/RoraziGallerySlideScreen.hpp"
#include "voiceclock/RoraziGalleryTableViewCell.hpp"
#include "voiceclock/RoraziListTable.hpp"
#include "voiceclock/RoraziUtils.hpp"

using namespace engine;

namespace {
constexpr int kColumns = RoraziGalleryTableViewCell::kColumns;
// Each column's left (excluded) and right (included) edge.
constexpr float kColumnEdges[kColumns][2] = {{7.5f, 87.5f}, {95, 175}, {182.5f, 262.5f}};
} // namespace

RefPtr<Scene> RoraziGalleryScreen::scene(int characterIndex)
{
    auto screen = create(characterIndex);
    if (!screen) return nullptr;
    auto scene = Scene::create();
    scene->addChild(screen.get());
    return scene;
}

RefPtr<RoraziGalleryScreen> RoraziGalleryScreen::create(int characterIndex)
{
    return adoptIfInit(new RoraziGalleryScreen(), &RoraziGalleryScreen::init, characterIndex);
}

bool RoraziGalleryScreen::init(int characterIndex)
{
    log("RoraziGalleryScreen::init() - START");
    m_parameter = characterIndex;
    if (!RoraziBaseScreen::init()) return false;
    setBackgroundImageWithPath("crono/bg/bg_rorazi.pg");
    setHeaderImageWithPath("crono/ui/head_bar_wood_black.pg");
    setTitleImageWithPath("crono/ui/head_bar_gallery.pg");
    creatBottomMenu();
    m_thumbnails = RoraziUtils::getGallaryImg(characterIndex, false);
    const float bottom = rorazilist::footerTop();
    m_table = RoraziGalleryTableView::create(this, Size(kTableWidth, rorazilist::headerBottom() - bottom));
    // A table that could not be made leaves the screen usable without one; the methods that use
    // m_table test it for null.
    if (m_table) rorazilist::attach(*this, *m_table, this, Vec2(0, bottom), kTagTable);
    log("RoraziGalleryScreen::init() - END");
    return true;
}

void RoraziGalleryScreen::onEnter()
{
    RoraziBaseScreen::onEnter();
    // Opening a picture switches the table's touch off, so entering the screen switches it on.
    if (m_table) m_table->setTouchEnabled(true);
}

int RoraziGalleryScreen::columnAt(float x)
{
    // The gaps between the columns belong to none: 87.5 is still column 0, 90 and 95 give
    // kNoColumn, and 95.5 is column 1.
    for (int column = 0; column < kColumns; ++column)
        if (x > kColumnEdges[column][0] && x <= kColumnEdges[column][1]) return column;
    return kNoColumn;
}

Size RoraziGalleryScreen::tableCellSizeForIndex(TableView*, unsigned)
{
    return Size(Director::shared().getVisibleSize().width, RoraziGalleryTableViewCell::kHeight);
}

unsigned RoraziGalleryScreen::numberOfCellsInTableView(TableView*)
{
    // Rounds up so that a partly filled last row counts: 7 pictures give (7 + 2) / 3 = 3 rows, and
    // none give 0.
    return static_cast<unsigned>((m_thumbnails.size() + kColumns - 1) / kColumns);
}

RefPtr<TableViewCell> RoraziGalleryScreen::tableCellAtIndex(TableView* table, unsigned idx)
{
    RefPtr<RoraziGalleryTableViewCell> cell;
    if (RefPtr<TableViewCell> reused = table->dequeueCell())
        cell = RefPtr<RoraziGalleryTableViewCell>(dynamic_cast<RoraziGalleryTableViewCell*>(reused.get()));
    if (!cell) cell = RoraziGalleryTableViewCell::create();
    for (int column = 0; column < kColumns; ++column) {
        // Pictures run left to right, then down: row 2, column 1 is picture 2 * 3 + 1 = 7.
        const std::size_t picture = static_cast<std::size_t>(idx) * kColumns + static_cast<std::size_t>(column);
        // Columns past the last picture are set as well, because a reused cell may still hold its
        // former row's thumbnails.
        cell->setPicture(column, picture < m_thumbnails.size() ? m_thumbnails[picture] : "");
    }
    return cell;
}

// Null when the header, or a menu item under the button's tag, is not there; the caller then goes
// on without the check.
MenuItem* RoraziGalleryScreen::backButton() const
{
    Node* header = getChildByTag(kTagHeaderMenu);
    return header ? dynamic_cast<MenuItem*>(header->getChildByTag(kTagBackButton)) : nullptr;
}

void RoraziGalleryScreen::tableCellTouched(TableView*, TableViewCell* cell)
{
    MenuItem* back = backButton();
    if (back && !back->isEnabled()) return;   // a move has begun
    const int column = m_table ? columnAt(m_table->getTouchPointX()) : kNoColumn;
    if (column == kNoColumn) return;
    const int picture = static_cast<int>(cell->getIdx()) * kColumns + column;
    // Catches the empty places of the last row: with 7 pictures, row 2, column 1 gives 7 and is
    // ignored.
    if (picture >= static_cast<int>(m_thumbnails.size())) return;

    // From here the touch counts. Disabling the button first makes a further cell touch return at
    // the check above and keeps the back button from starting a move of its own.
    if (back) back->setEnabled(false);
    userActionControl();
    m_table->setTouchEnabled(false);
    playSesy000();
    // The index was counted in the thumbnail list but is used in the viewer's list of large
    // pictures, so getGallaryImg must give both in the same order.
    if (RefPtr<Scene> viewer = RoraziGallerySlideScreen::scene(m_parameter, picture))
        Director::shared().replaceScene(TransitionFade::create(kOpenSeconds, viewer.get(), Color3B::white()).get());
}
