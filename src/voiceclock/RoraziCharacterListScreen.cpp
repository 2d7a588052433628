/*
 * Shows the character rows in a table and turns a touch on one into a move to another screen.
 * initList builds the frame, then the rows, then the table, with the screen itself as data source
 * and delegate, so the cell count and contents are read back from m_rows. A touch passes from
 * tableCellTouched to openCharacter, where the two concrete screens differ in the kind they hand
 * to moveTo. The arrow follows the flag stored when the rows were built, while highlight and touch
 * ask RoraziUtils again.
 */
#include "voiceclock/RoraziCharacterListScreen.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "voiceclock/RoraziListTable.hpp"
#include "voiceclock/RoraziTableViewCell.hpp"
#include "voiceclock/RoraziUtils.hpp"

using namespace engine;

namespace {
constexpr int kOpaque = 255;

// The row's index serves as the character index, so the rows must stay in character order, one per
// character. A null cell counts as unavailable.
bool isAvailableRow(TableViewCell* cell)
{
    return cell && RoraziUtils::isCharacterAvailable(static_cast<int>(cell->getIdx()));
}
} // namespace

std::vector<RefPtr<RoraziListBean>> RoraziCharacterListScreen::createLsitData()
{
    std::vector<RefPtr<RoraziListBean>> rows;
    for (int index = 0; index < RoraziUtils::kCharacterCount; ++index) {
        RefPtr<RoraziListBean> row = RoraziListBean::createWithCopy();
        row->setBackground(rorazilist::rowPicture(index));
        row->setIcon(RoraziUtils::isCharacterAvailable(index));
        rows.push_back(row);
    }
    return rows;
}

bool RoraziCharacterListScreen::initList(const char* name, const std::string& title, Layout layout)
{
    log("%s::init() - START", name);
    if (!RoraziBaseScreen::init()) return false;
    rorazilist::setFrame(*this, title);
    const bool tab = layout == Layout::Tab;
    if (tab) creatBottomMenu();
    // The table's callbacks read m_rows, so the rows are ready before addTable receives this
    // screen as data source.
    m_rows = createRows();
    const float bottom = tab ? rorazilist::footerTop() : 0;
    // The table fills the space between `bottom` and the header: a header bottom of 500 and a
    // footer top of 50 give a height of 450, and 500 without the footer.
    const Size area(Director::shared().getVisibleSize().width, rorazilist::headerBottom() - bottom);
    m_table = rorazilist::addTable(*this, this, this, Vec2(0, bottom), area, kTagTable, tab);
    log("%s::init() - END", name);
    return true;
}

Size RoraziCharacterListScreen::tableCellSizeForIndex(TableView*, unsigned)
{
    return Size(RoraziTableViewCell::kWidth, RoraziTableViewCell::kHeight);
}

unsigned RoraziCharacterListScreen::numberOfCellsInTableView(TableView*)
{
    return static_cast<unsigned>(m_rows.size());
}

RefPtr<TableViewCell> RoraziCharacterListScreen::tableCellAtIndex(TableView* table, unsigned idx)
{
    RefPtr<RoraziTableViewCell> cell;
    // A dequeued cell of another type fails the cast and leaves `cell` null, as an empty queue
    // does, so both cases end in a new cell.
    if (RefPtr<TableViewCell> reused = table->dequeueCell())
        cell = RefPtr<RoraziTableViewCell>(dynamic_cast<RoraziTableViewCell*>(reused.get()));
    if (!cell) cell = RoraziTableViewCell::create();
    const RoraziListBean& row = *m_rows.at(idx);
    // A reused cell may still carry its former row's look, so highlight, picture, text and arrow
    // are all set anew.
    cell->unhighlight();
    cell->setPicture(row.getBackground());
    cell->setText(row.getText());
    cell->setIcon("crono/ui/tap_arrow.pg");
    if (VNSprite* arrow = cell->getIcon()) arrow->setOpacity(row.isIcon() ? kOpaque : 0);
    return cell;
}

void RoraziCharacterListScreen::tableCellHighlight(TableView*, TableViewCell* cell)
{
    // The static_cast relies on tableCellAtIndex handing the table nothing but RoraziTableViewCell
    // objects.
    if (isAvailableRow(cell)) static_cast<RoraziTableViewCell*>(cell)->highlight();
}

void RoraziCharacterListScreen::tableCellUnhighlight(TableView*, TableViewCell* cell)
{
    if (isAvailableRow(cell)) static_cast<RoraziTableViewCell*>(cell)->unhighlight();
}

void RoraziCharacterListScreen::tableCellTouched(TableView* table, TableViewCell* cell)
{
    if (!isAvailableRow(cell)) return;
    // Touch goes off before the move starts, so that a second tap cannot open another character.
    table->setTouchEnabled(false);
    playSesy000();
    openCharacter(static_cast<int>(cell->getIdx()));
}

// ---- the voice list and the gallery list --------------------------------------------------------

RefPtr<Scene> RoraziVoicListScreen::scene() { return rorazilist::sceneOf(create()); }

RefPtr<RoraziVoicListScreen> RoraziVoicListScreen::create()
{
    return adoptIfInit(new RoraziVoicListScreen(), &RoraziVoicListScreen::init);
}

bool RoraziVoicListScreen::init() { return initList("RoraziVoicListScreen", "crono/ui/head_bar_voice_setting.pg"); }

void RoraziVoicListScreen::openCharacter(int characterIndex)
{
    moveTo(kKindVoicePlay, characterIndex, Move::SlideFromRight);
}

RefPtr<Scene> RoraziGalleryListScreen::scene() { return rorazilist::sceneOf(create()); }

RefPtr<RoraziGalleryListScreen> RoraziGalleryListScreen::create()
{
    return adoptIfInit(new RoraziGalleryListScreen(), &RoraziGalleryListScreen::init);
}

bool RoraziGalleryListScreen::init() { return initList("RoraziGalleryListScreen", "crono/ui/head_bar_gallery.pg"); }

void RoraziGalleryListScreen::openCharacter(int characterIndex)
{
    moveTo(kKindGallery, characterIndex, Move::SlideFromRight);
}
