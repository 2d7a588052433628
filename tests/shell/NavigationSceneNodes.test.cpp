// The navigation frame's decorations and its help hook, on the real director without a window.
#include "shell/NavigationScene.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/scene/Director.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNMenuItemImage.hpp"

#include "ShellTestSupport.hpp"

#include <filesystem>

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Puts a bare navigation frame on the running scene, so the tests can call its setters directly
// and inspect the nodes they leave behind.
class NavigationSceneNodes : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // lines below would run with no host.
        if (IsSkipped()) return;
        m_data = writable();
        // Fresh memory data: the help states as a new game has them.
        GameManager::sharedGameManager().getGameData().clear();
        m_screen = NavigationScene::create();
        ASSERT_TRUE(m_screen);
        m_scene = Scene::create();
        m_scene->addChild(m_screen.get());
        run(m_scene);
    }
    void TearDown() override
    {
        // The maker is static and outlives the test, while the lambda set below refers to that
        // test's local variables. It has to be cleared before the next test starts.
        NavigationScene::setHelpOverlayMaker(nullptr);
        ShellTest::TearDown();
    }
    // The help states are one string with a character per page, counted from 0: helpState(5) reads
    // the sixth.
    static std::string helpState(int n)
    {
        return GameManager::sharedGameManager().getGameData("想い出")->find("ヘルプ状態")->asString().substr(n, 1);
    }
    fs::path m_data;
    RefPtr<Scene> m_scene;
    RefPtr<NavigationScene> m_screen;
};
} // namespace

TEST_F(NavigationSceneNodes, DecorationsSitWhereScreensExpectAndReplaceTheirTag)
{
    m_screen->setBackgroundImageWithPath("bg/bg_pt00.pg");
    m_screen->setTitleImageWithPath("in/menu/bt_back.pg");
    m_screen->setHeaderLabelWithText("HEADER");
    m_screen->setPageLabelWithText("1/3");
    // Set twice on purpose: the second label must take the place of the first, which the count
    // further down checks.
    m_screen->setPageLabelWithText("2/3");
    m_screen->setArrow([] {}, [] {});

    struct Expect {
        int tag, z;
        Vec2 position, anchor;
        float scale;
    };
    // Positions are in a 480 × 270 space. The background's 1280 × 720 times 0.375 gives exactly
    // that, centred at 240, 135. The title picture hangs from the top-left corner by its own
    // top-left, and the page label ends 10 short of the right edge and 10 above the bottom.
    const Expect expected[] = {
        {NavigationScene::kTagBackground, -1, {240, 135}, {0.5f, 0.5f}, 0.375f},   // a 1280 × 720 picture
        {NavigationScene::kTagTitleImage, 10, {0, 270}, {0, 1}, 0.375f},
        {NavigationScene::kTagHeaderLabel, 10, {240, 255}, {0.5f, 0.5f}, 0.56f},
        {NavigationScene::kTagPageLabel, 10, {470, 10}, {1, 0}, 0.56f},
    };
    for (const Expect& e : expected) {
        Node* node = m_screen->getChildByTag(e.tag);
        ASSERT_TRUE(node) << e.tag;
        EXPECT_EQ(node->getZOrder(), e.z) << e.tag;
        EXPECT_EQ(node->getPosition(), e.position) << e.tag;
        EXPECT_EQ(node->getAnchorPoint(), e.anchor) << e.tag;
        EXPECT_FLOAT_EQ(node->getScale(), e.scale) << e.tag;
    }
    // getChildByTag hands back a single node and would hide a leftover label with the same tag, so
    // the children are counted one by one.
    int pageLabels = 0;
    for (const auto& child : m_screen->getChildren())
        if (child->getTag() == NavigationScene::kTagPageLabel) ++pageLabels;
    EXPECT_EQ(pageLabels, 1);
    EXPECT_EQ(static_cast<LabelBMFont*>(m_screen->getChildByTag(NavigationScene::kTagPageLabel))->getString(), "2/3");

    // The back button: top-right corner, in its menu.
    Node* backMenu = m_screen->getChildByTag(NavigationScene::kTagBackMenu);
    ASSERT_TRUE(backMenu);
    Node* back = backMenu->getChildByTag(NavigationScene::kTagBackButton);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getPosition(), Vec2(480, 270));
    EXPECT_EQ(back->getAnchorPoint(), Vec2(1, 1));
    EXPECT_EQ(static_cast<VNMenuItemImage*>(back)->getSeNo(), 3);
    m_screen->setEnableBackButton(false);
    // Disabling the back button hides the whole menu around it, so the check is on the menu and
    // not on the item.
    EXPECT_FALSE(backMenu->isVisible());

    // The arrows: at the middle of the edges, each carrying its glyph.
    Node* arrows = m_screen->getChildByTag(NavigationScene::kTagArrowMenu);
    ASSERT_TRUE(arrows);
    ASSERT_EQ(arrows->getChildrenCount(), 2u);
    EXPECT_EQ(arrows->getChildren()[0]->getPosition(), Vec2(0, 135));
    EXPECT_EQ(arrows->getChildren()[1]->getPosition(), Vec2(480, 135));
    for (const auto& arrow : arrows->getChildren()) EXPECT_EQ(static_cast<VNMenuItemImage*>(arrow.get())->getSeNo(), 4);
    Node* leftButton = arrows->getChildren()[0].get();
    // The glyph is the button's last child and is placed in the button's own coordinates, 10 left
    // of its centre: in a button 100 wide it would sit at x 40.
    Node* leftGlyph = leftButton->getChildren().back().get();
    EXPECT_EQ(leftGlyph->getPosition(),
              Vec2(leftButton->getContentSize().width / 2 - 10, leftButton->getContentSize().height / 2));
}

TEST_F(NavigationSceneNodes, ShowHelpMarksThePageSeenOnlyWhenAPageIsShown)
{
    // SetUp emptied the game data, so it is loaded here to give the help states their starting
    // values; the assert makes sure page 5 is still due.
    GameDataUtil::loadGameData();
    ASSERT_EQ(helpState(5), "0");

    // No help page view yet: nothing shown, the help stays due.
    m_screen->showHelp(5);
    EXPECT_EQ(helpState(5), "0");
    EXPECT_FALSE(fs::exists(m_data / "memorydata.plist"));

    // Held by the test as well, so its parent and order can be checked after showHelp has taken
    // it.
    RefPtr<Node> page = Node::create();
    // Starts at a number the call below does not pass, so the 5 proves that the maker was asked
    // and for which page.
    int asked = -1;
    NavigationScene::setHelpOverlayMaker([&](int n) {
        asked = n;
        return page;
    });
    m_screen->showHelp(5);
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(page->getParent(), m_screen.get());
    EXPECT_EQ(page->getZOrder(), NavigationScene::kZHelp);
    // Showing the page turns its digit from 0 to 2 and writes the file at once, with no separate
    // save call here.
    EXPECT_EQ(helpState(5), "2");
    EXPECT_TRUE(fs::exists(m_data / "memorydata.plist"));

    // A number outside the help states shows the page but records nothing, and does not crash.
    m_screen->showHelp(100000);
    // The other end of the range: as a string index, -1 would turn into a huge unsigned number, so
    // an upper limit tested on a signed value would not catch it.
    m_screen->showHelp(-1);
}
