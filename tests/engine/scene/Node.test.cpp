/*
 * Checks the node tree: child order and lookup, refusal of changes that would break the tree,
 * coordinate conversion, cascading opacity and colour, and what removal does to actions and
 * timers. Tests build a small tree, change it and read the result back. For drawing they visit the
 * root, which hands a VisitState down through the visible nodes, and a probe node stores what
 * reached it. Where time matters the nodes are put under a started scene, because actions and
 * timers advance only while their node is running.
 */
#include "engine/actions/IntervalActions.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Node.hpp"

#include "support/EngineTestSupport.hpp"
#include "support/GLTestSupport.hpp"

#include <functional>
#include <vector>

using namespace engine;
using NodeTest = enginetest::EngineTest;
using enginetest::runFrames;

namespace {

// Records what the tree hands it when drawn.
class ProbeNode : public Node {
public:
    static RefPtr<ProbeNode> create() { return RefPtr<ProbeNode>::adopt(new ProbeNode()); }
    bool supportsColorOpacity() const override { return true; }
    // Asks for the displayed values under the state handed down, not the node's own opacity and
    // colour, so the record includes what the ancestors passed on.
    void draw(Renderer&, const VisitState& state) override
    {
        drawnOpacity = displayedOpacity(state);
        drawnColor = displayedColor(state);
        drawnTransform = state.transform;
    }
    // Outside the 0–255 range of opacity, so a probe still holding -1 was not drawn.
    int drawnOpacity = -1;
    Color3B drawnColor;
    AffineTransform drawnTransform;
};

std::vector<int> tagsOf(const Node& node)
{
    std::vector<int> tags;
    for (auto& child : node.getChildren()) tags.push_back(child->getTag());
    return tags;
}

void expectNear(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

} // namespace

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrivalAndReorderRaisesAmongPeers)
{
    auto parent = Node::create();
    auto add = [&](int z, int tag) { parent->addChild(Node::create().get(), z, tag); };
    add(1, 10);
    add(0, 20);
    add(1, 30);
    add(-1, 40);
    // Sorted by z first: 40 at -1, then 20 at 0. Tags 10 and 30 share z 1 and keep the order in
    // which they were added.
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{40, 20, 10, 30}));

    // A reordered child draws above the peers already at its new z.
    parent->reorderChild(parent->getChildByTag(10), 1);
    // Tag 10 was at z 1 already, yet it moves behind 30 in the list. A reorder that returned early
    // on an unchanged z would fail here.
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{40, 20, 30, 10}));
    parent->reorderChild(parent->getChildByTag(30), -1);
    // Tag 30 joins 40 at z -1 and, as the newcomer, lands after it.
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{40, 30, 20, 10}));
    EXPECT_EQ(parent->getChildByTag(30)->getZOrder(), -1);
}

TEST_F(NodeTest, ChildByTagIsTheFirstInChildOrderWhenTagsRepeat)
{
    auto parent = Node::create();
    auto high = Node::create();
    auto low = Node::create();
    parent->addChild(high.get(), 5, 8);
    parent->addChild(low.get(), 2, 8);
    // low was added second, but z 2 sorts before z 5, so the lookup meets it first.
    EXPECT_EQ(parent->getChildByTag(8), low.get());
    // Takes out the first match alone; the other child with tag 8 stays and is found next.
    parent->removeChildByTag(8);
    EXPECT_EQ(parent->getChildByTag(8), high.get());
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
}

TEST_F(NodeTest, BadTreeChangesAreRefusedWithOneLineNamingBothNodes)
{
    auto root = Node::create();
    auto parent = Layer::create();
    auto child = Node::create();
    auto other = Node::create();
    root->setName("root");
    root->addChild(parent.get(), 0, 1);
    parent->addChild(child.get(), 0, 2);
    other->setName("other");

    struct Case {
        const char* what;
        std::function<void()> change;
        const char* line;
    };
    // The tree is root → parent → child, with other standing apart. Since each change must be
    // refused, the tree stays the same and the cases can share it. The expected text is a part of
    // the log line: a node with a name is shown by it, as Node "root", and one without by its tag,
    // as Layer (tag 1).
    const Case cases[] = {
        {"null", [&] { root->addChild(nullptr); }, "add child: null child"},
        {"itself", [&] { root->addChild(root.get()); }, "Node \"root\" cannot be a child of itself"},
        // A root added below its own descendant: cleanup would then recurse for ever.
        {"an ancestor", [&] { child->addChild(root.get()); },
         "Node \"root\" is an ancestor of Node (tag 2), not added: the tree would loop"},
        {"a parent's parent", [&] { child->addChild(parent.get()); }, "Layer (tag 1) is an ancestor of Node (tag 2)"},
        {"has a parent", [&] { other->addChild(child.get()); },
         "Node (tag 2) already has a parent (Layer (tag 1)), not added to Node \"other\""},
        {"a non-child", [&] { other->removeChild(child.get()); },
         "remove child: Node (tag 2) is not a child of Node \"other\", nothing removed"},
        {"a grandchild", [&] { root->removeChild(child.get()); }, "Node (tag 2) is not a child of Node \"root\""},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count of one covers this change alone.
        enginetest::LogCapture capture;
        c.change();
        ASSERT_EQ(capture.lines().size(), 1u) << c.what;
        // rfind from position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(capture.lines()[0].rfind("[Error] -- ", 0), 0u) << capture.lines()[0];
        EXPECT_NE(capture.lines()[0].find(c.line), std::string::npos) << c.what << ": " << capture.lines()[0];
        EXPECT_EQ(root->getParent(), nullptr) << c.what;
        EXPECT_EQ(parent->getParent(), root.get()) << c.what;
        EXPECT_EQ(child->getParent(), parent.get()) << c.what;
        // root holds parent and parent holds child: 1 + 1 + 0 = 2, so a link added or lost by a
        // refused change shows up.
        EXPECT_EQ(root->getChildrenCount() + parent->getChildrenCount() + child->getChildrenCount(), 2u) << c.what;
        EXPECT_EQ(other->getChildrenCount(), 0u) << c.what;
    }
    root->removeAllChildren();   // ends: no loop to recurse through
    EXPECT_EQ(parent->getParent(), nullptr);
}

TEST_F(NodeTest, AChildAnExitHandlerRemovedIsNotRemovedAgainByRemoveAll)
{
    struct Remover : Node {
        // Does not own the node; the test's own handle to second keeps it alive.
        Node* sibling = nullptr;
        void onExit() override
        {
            Node::onExit();
            // Called while the parent is still in removeAllChildren, so the sibling leaves the
            // tree before the parent gets to it.
            if (sibling) sibling->removeFromParent();
        }
    };
    auto parent = Node::create();
    auto first = RefPtr<Remover>::adopt(new Remover());
    auto second = Node::create();
    first->sibling = second.get();
    parent->addChild(first.get(), 0);
    parent->addChild(second.get(), 1);
    // The parent is in no scene, so it is entered by hand. The children have to be running for
    // their removal to call onExit, and without that the handler under test would not run.
    parent->onEnter();
    enginetest::LogCapture capture;
    parent->removeAllChildren();
    // A second removal would log that the node is not a child. The message after << is evaluated
    // only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->onExit();
}

TEST_F(NodeTest, BoundingBoxFollowsAnchorIgnoreAnchorAndScale)
{
    struct Case {
        const char* what;
        Vec2 anchor;
        bool ignoreAnchor;
        float scaleX, scaleY;
        Rect expected;
    };
    // The low corner is position − anchor × size × scale: for the third case 100 − 0.5 × 40 × 0.5
    // = 90 and 50 − 0.5 × 20 × 2 = 30. When the anchor is ignored, the unscaled corner sits at the
    // position, which puts the anchor at (120, 60); scaling by 2 about it gives 120 − 40 = 80 and
    // 60 − 20 = 40. A negative scale runs from 100 down to 60, and the box still has a positive
    // width.
    const Case cases[] = {
        {"plain node, anchor at origin", {0, 0}, false, 1, 1, {100, 50, 40, 20}},
        {"centred anchor", {0.5f, 0.5f}, false, 1, 1, {80, 40, 40, 20}},
        {"centred anchor, scaled about it", {0.5f, 0.5f}, false, 0.5f, 2, {90, 30, 20, 40}},
        {"top-right anchor", {1, 1}, false, 1, 1, {60, 30, 40, 20}},
        {"ignoring the anchor places the corner", {0.5f, 0.5f}, true, 1, 1, {100, 50, 40, 20}},
        {"ignoring the anchor still scales about it", {0.5f, 0.5f}, true, 2, 2, {80, 40, 80, 40}},
        {"flipped by negative scale", {0, 0}, false, -1, 1, {60, 50, 40, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto node = Node::create();
        node->setContentSize({40, 20});
        node->setPosition(100, 50);
        node->setAnchorPoint(c.anchor);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        const Rect box = node->boundingBox();
        EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3);
        EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
    }
}

TEST_F(NodeTest, NodeSpaceConversionGoesThroughEveryAncestor)
{
    // A layer at (10, 20) scaled 2 about its centre, holding a centred 40×20 node at (100, 50).
    auto layer = Layer::create();   // 480×270, ignores its anchor
    layer->setPosition(10, 20);
    layer->setScale(2);
    auto node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 50);
    layer->addChild(node.get());

    // The layer scales about its centre, which sits at (250, 155) in the world.
    const Vec2 cornerInWorld = node->convertToWorldSpace({0, 0});
    // In the layer the node's corner is (100 − 20, 50 − 10) = (80, 40), which is (-160, -95) from
    // the layer's centre. Doubled and added to (250, 155) that gives (-70, -35).
    expectNear(cornerInWorld, {250 + 2 * (80 - 240), 155 + 2 * (40 - 135)});
    expectNear(node->convertToNodeSpace(cornerInWorld), {0, 0});
    expectNear(node->convertToNodeSpace(node->convertToWorldSpace({40, 20})), {40, 20});
    // The node's box stays in its parent's space, untouched by the layer's scale.
    EXPECT_EQ(node->boundingBox(), Rect(80, 40, 40, 20));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyFromCascadingParents)
{
    auto root = Node::create();
    auto plainParent = ProbeNode::create();
    auto cascadingParent = ProbeNode::create();
    auto cascadingChild = ProbeNode::create();
    auto plainLeaf = ProbeNode::create();
    auto deepLeaf = ProbeNode::create();
    root->addChild(plainParent.get());
    root->addChild(cascadingParent.get());
    plainParent->addChild(plainLeaf.get());
    cascadingParent->addChild(cascadingChild.get());
    cascadingChild->addChild(deepLeaf.get());

    // Opacity and colour are set here without the cascade flags, so they must affect this node's
    // own drawing and not its leaf.
    plainParent->setOpacity(128);
    plainParent->setColor({100, 100, 100});
    cascadingParent->setOpacity(128);
    cascadingParent->setCascadeOpacityEnabled(true);
    cascadingParent->setColor({255, 0, 0});
    cascadingParent->setCascadeColorEnabled(true);
    cascadingChild->setOpacity(128);
    cascadingChild->setCascadeOpacityEnabled(true);
    deepLeaf->setOpacity(128);

    root->visit(Renderer::shared(), VisitState{});
    EXPECT_EQ(plainParent->drawnOpacity, 128);
    EXPECT_EQ(plainLeaf->drawnOpacity, 255) << "nothing cascades by default";
    EXPECT_EQ(plainLeaf->drawnColor, Color3B::white());
    // Its own 128 times the parent's 128: 128 × 128 / 255 ≈ 64. One level further down, 64 × 128 /
    // 255 ≈ 32.
    EXPECT_EQ(cascadingChild->drawnOpacity, 64);
    EXPECT_EQ(cascadingChild->drawnColor, Color3B(255, 0, 0));
    EXPECT_EQ(deepLeaf->drawnOpacity, 32) << "a cascading chain multiplies all the way down";
    // cascadingChild is drawn red itself but has only opacity cascading switched on, so the red
    // stops there.
    EXPECT_EQ(deepLeaf->drawnColor, Color3B::white()) << "the child does not pass colour on";
}

TEST_F(NodeTest, HiddenNodesAndTheirSubtreesAreNotDrawn)
{
    auto root = Node::create();
    auto hidden = ProbeNode::create();
    auto inside = ProbeNode::create();
    root->addChild(hidden.get());
    hidden->addChild(inside.get());
    hidden->setVisible(false);
    root->visit(Renderer::shared(), VisitState{});
    EXPECT_EQ(inside->drawnOpacity, -1);
    // inside was not hidden itself; the answer comes from its hidden parent.
    EXPECT_FALSE(inside->isVisibleInTree());
}

TEST_F(NodeTest, RemovingWithCleanupEndsActionsAndTimersWithoutCleanupPausesThem)
{
    auto scene = Scene::create();
    start(scene);
    auto kept = Node::create();
    auto dropped = Node::create();
    int keptFires = 0, droppedFires = 0;
    // Both nodes get the same move of one point a frame, so the position tells how many frames the
    // action ran.
    for (auto* node : {kept.get(), dropped.get()}) {
        scene->addChild(node);
        node->runAction(MoveBy::create(1.0f, {60, 0}));
    }
    kept->schedule("tick", [&](float) { ++keptFires; }, 0);
    dropped->schedule("tick", [&](float) { ++droppedFires; }, 0);
    runFrames(10);

    kept->removeFromParent(false);
    dropped->removeFromParent(true);
    // Neither node is in the tree for these 10 frames, so both counters must stay at 10.
    runFrames(10);
    EXPECT_EQ(keptFires, 10);
    EXPECT_EQ(droppedFires, 10);
    EXPECT_EQ(dropped->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(dropped->isScheduled("tick"));
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(kept->getPositionX(), 10.0f, 0.01f);

    // Adding the node again resumes its action and timer where they stopped: 10 + 10 = 20, with
    // the frames spent outside left out.
    scene->addChild(kept.get());
    runFrames(10);
    EXPECT_EQ(keptFires, 20);
    EXPECT_NEAR(kept->getPositionX(), 20.0f, 0.01f);
}

TEST_F(NodeTest, RemovingManyChildrenAtOnceLeavesTheOthersInOrder)
{
    auto scene = Scene::create();
    start(scene);
    auto parent = Node::create();
    scene->addChild(parent.get());
    std::vector<RefPtr<Node>> nodes;
    // The tag equals the index, so the list of tags left over tells which nodes remain.
    for (int i = 0; i < 6; ++i) {
        nodes.push_back(Node::create());
        parent->addChild(nodes.back().get(), 0, i);
        nodes.back()->runAction(MoveBy::create(1.0f, {60, 0}));
    }
    // The list also holds a null and the parent's own parent. Both must be passed over without
    // disturbing the removal of the three real children.
    parent->removeChildren({nodes[1].get(), nodes[3].get(), nodes[4].get(), nullptr, scene.get()});
    std::vector<int> left;
    for (const auto& child : parent->getChildren()) left.push_back(child->getTag());
    EXPECT_EQ(left, (std::vector<int>{0, 2, 5}));
    // The handles in nodes keep the removed children alive, so their state can still be read.
    for (int i : {1, 3, 4}) {
        EXPECT_FALSE(nodes[std::size_t(i)]->hasParent());
        EXPECT_FALSE(nodes[std::size_t(i)]->isRunning());
        EXPECT_EQ(nodes[std::size_t(i)]->getNumberOfRunningActions(), 0u) << "cleaned up";
    }
    EXPECT_TRUE(scene->hasParent() == false && scene->getChildrenCount() == 1u) << "a node not a child is ignored";
}

TEST_F(NodeTest, SceneIsFoundThroughAncestors)
{
    auto scene = Scene::create();
    auto layer = Layer::create();
    auto node = Node::create();
    scene->addChild(layer.get());
    layer->addChild(node.get());
    EXPECT_EQ(node->getScene(), scene.get());
    // A node with no scene above it gives null.
    EXPECT_EQ(Node::create()->getScene(), nullptr);
    EXPECT_EQ(layer->getContentSize(), Size(480, 270));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
}
