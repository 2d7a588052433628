/*
 * Shows the help table one category at a time and turns a chosen row into another category or a
 * pushed page. m_category is the shared state: the arrows, back and a row change it and then call
 * refresh(), which filters the table into m_entries, swaps the title picture and reloads the list.
 * The list view asks this scene for its count and cells, which come from m_entries, so a change of
 * category without refresh() would leave the old rows on screen.
 */
#include "shell/HelpScene.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "shell/HelpDetailScene.hpp"
#include "shell/HelpTableViewCell.hpp"
#include "shell/ManualScene.hpp"
#include "story/script/StringUtil.hpp"
#include "ui/VNSprite.hpp"

namespace {
constexpr float kPictureScale = 0.375f;
constexpr int kChooseSound = 0;
constexpr const char* kNone = "なし";

// The top categories in the order the right arrow pages them.
constexpr int kTopCategories[] = {1, 2, 4, 5};

// Null for a category without a picture makes refresh() keep the title already shown.
const char* categoryTitle(int category)
{
    switch (category) {
    case 1: return "in/help/help_title_kihonn.pg";
    case 2: return "in/help/help_title_kaiwagamen.pg";
    case 4: return "in/help/help_title_menu.pg";
    case 5: return "in/help/help_title_sonota.pg";
    case 12: return "in/help/help_title_kankyousettei.pg";
    case 13: return "in/help/help_title_voiceclock.pg";
    default: return nullptr;
    }
}

// The category `step` places along the arrows' ring from `category`; any other stays.
int stepCategory(int category, int step)
{
    constexpr int count = static_cast<int>(std::size(kTopCategories));
    // Adding count before the remainder keeps the index from going negative: from category 1 a
    // step of -1 gives (0 - 1 + 4) % 4 = 3, which is category 5, and from 5 a step of 1 gives (3 +
    // 1 + 4) % 4 = 0, category 1 again.
    for (int i = 0; i < count; ++i)
        if (kTopCategories[i] == category) return kTopCategories[(i + step + count) % count];
    return category;
}

// These two rows show the controls manual, whatever the table says of them.
bool opensManual(int category, int row) { return (category == 2 && row == 0) || (category == 4 && row == 4); }

const std::string& field(const engine::Value& row, const char* key) { return row.get(key).asString(); }
} // namespace

engine::RefPtr<engine::Scene> HelpScene::scene()
{
    return engine::Scene::createWith(create().get());
}

engine::RefPtr<HelpScene> HelpScene::create() { return engine::adoptIfInit(new HelpScene(), &HelpScene::init); }

bool HelpScene::init()
{
    engine::log("HelpScene::init() - START");
    if (!NavigationScene::init()) return false;
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    setBackgroundImageWithPath("bg/bg_sys_menu.pg");
    setTitleImageWithPath("in/title/title_help.pg");
    if (auto panel = VNSprite::create("in/help/help_bg.pg")) {
        panel->setScale(kPictureScale);
        panel->setPosition(visible.width / 2, visible.height / 2 - 13);
        addChild(panel.get());
    }
    m_previousCategory = -1;
    m_category = 1;
    setArrow([this] { onLeft(); }, [this] { onRight(); });

    auto list = VNTableView::create();
    if (!list) return false;
    // With the anchor point honoured and set to the middle, the position below places the centre
    // of the list.
    list->ignoreAnchorPointForPosition(false);
    list->setAnchorPoint({0.5f, 0.5f});
    list->setPosition(visible.width / 2, visible.height / 2 - 30);
    list->setContentSize({visible.width - 270, visible.height - 120});
    list->setBoundingEffectKind(BoundingEffectClamp);
    list->dataSource = this;
    list->rowDelegate = this;
    addChild(list.get(), 0, kTagTable);
    // refresh() finds the list by its tag and reloads it through the data source, so the list has
    // to be wired and added before this call.
    refresh();
    engine::log("HelpScene::init() - END");
    return true;
}

std::vector<engine::Value> HelpScene::categoryList(const engine::Value& table, int category)
{
    std::vector<engine::Value> list;
    const engine::Value::Array& rows = table.arrayItems();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (StringUtil::intValue(field(rows[i], "カテゴリ")) != category) continue;
        engine::Value entry = rows[i];
        // i counts the whole table, not the matches: if rows 0, 1 and 2 have categories 1, 2 and
        // 1, category 1 yields two entries numbered 0 and 2.
        entry.set("番号", engine::Value(std::to_string(i)));
        list.push_back(std::move(entry));
    }
    return list;
}

std::vector<engine::Value> HelpScene::getCategoryList() const
{
    const engine::Value* table = GameDataUtil::getCoreDataObject("ヘルプ");
    if (!table) {
        engine::log("[Error] HelpScene - the help table is not loaded: no rows listed");
        return {};
    }
    return categoryList(*table, m_category);
}

VNTableView* HelpScene::getTable() const { return static_cast<VNTableView*>(getChildByTag(kTagTable)); }

void HelpScene::refresh()
{
    std::vector<engine::Value> list = getCategoryList();
    if (const char* title = categoryTitle(m_category)) {
        removeChildByTag(kTagCategoryTitle);
        if (auto picture = VNSprite::create(title)) {
            const engine::Size visible = engine::Director::shared().getVisibleSize();
            picture->setScale(kPictureScale);
            picture->setPosition(visible.width / 2, visible.height - 70);
            addChild(picture.get(), 0, kTagCategoryTitle);
        }
    }
    if (engine::Node* arrows = getChildByTag(kTagArrowMenu)) arrows->setVisible(!isSubCategory());
    // The new rows must be in place before reloadData(), since the view's count and cells are read
    // from m_entries.
    m_entries = std::move(list);
    if (VNTableView* table = getTable()) {
        table->reloadData();
        table->scrollToTop();
    }
    engine::log("HelpScene - category %d, %zu rows", m_category, m_entries.size());
}

void HelpScene::onLeft()
{
    m_category = stepCategory(m_category, -1);
    refresh();
}

void HelpScene::onRight()
{
    m_category = stepCategory(m_category, 1);
    refresh();
}

// There is one level to return from: after category 4 opened 12, back restores 4 and resets the
// stored category to -1, and a second back goes to the base class.
void HelpScene::onBack()
{
    if (!isSubCategory()) {
        NavigationScene::onBack();
        return;
    }
    m_category = m_previousCategory;
    m_previousCategory = -1;
    refresh();
}

int HelpScene::numberOfCellsInTableView(VNTableView*) { return static_cast<int>(m_entries.size()); }

float HelpScene::cellHeightForRowAtIndex(VNTableView*, int) { return kRowHeight; }

engine::RefPtr<VNTableViewCell> HelpScene::cellForRowAtIndex(VNTableView*, int row)
{
    if (row < 0 || row >= static_cast<int>(m_entries.size())) return nullptr;
    auto cell = HelpTableViewCell::create();
    if (cell) cell->setName(field(m_entries[row], "名前"));
    return cell;
}

void HelpScene::didSelectRowAtIndex(VNTableView* view, int row)
{
    view->deselectAll();
    GameManager::sharedGameManager().playSystemMusic(kChooseSound);
    if (row < 0 || row >= static_cast<int>(m_entries.size())) return;
    const engine::Value& entry = m_entries[row];
    const std::string& opens = field(entry, "呼び出しカテゴリ");
    // Inside a sub-category a named category is ignored and the row opens a page, as
    // m_previousCategory can remember just one way back.
    bool opensCategory = !opens.empty() && opens != kNone && !isSubCategory();
    if (opensCategory && !StringUtil::isIntegerString(opens)) {
        engine::log("[Error] HelpScene - help row %s: 呼び出しカテゴリ \"%s\" is no category, its page opens",
                    field(entry, "番号").c_str(), opens.c_str());
        opensCategory = false;
    }
    if (!opensCategory) {
        // The row here is the position in the listed category, while the help page below is opened
        // by the number stored in the entry.
        if (opensManual(m_category, row)) {
            pushNextScene(ManualScene::scene().get());
        } else {
            pushNextScene(HelpDetailScene::sceneWithHelpNumber(StringUtil::intValue(field(entry, "番号"))).get());
        }
        return;
    }
    m_previousCategory = m_category;
    // opens may refer to text inside m_entries, which refresh() replaces, so it is converted
    // first.
    m_category = StringUtil::intValue(opens);
    refresh();
}
