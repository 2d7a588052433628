/*
 * Keeps the scene tree: the children and their order, transforms, colour and opacity, entry and
 * exit, and the actions and timers tied to a node. A parent holds references to its children,
 * while a child keeps a bare pointer back, and m_parent decides whether a child still belongs.
 * Entry and exit run down the tree and switch m_running, which decides whether new actions and
 * timers start paused. Handlers may change the tree during these walks, so they go over copies of
 * the child list. Setters ask for a redraw, and visit later draws the tree, handing values from
 * parent to child.
 */
#include "engine/scene/Node.hpp"

#include "engine/actions/Action.hpp"
#include "engine/actions/ActionManager.hpp"
#include "engine/actions/Scheduler.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/GLProgram.hpp"
#include "engine/scene/Scene.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <numbers>
#include <typeinfo>

namespace engine {
namespace {
// Order of arrival across the whole tree: a later add or reorder draws above its z peers.
std::uint64_t g_nextArrival = 1;
// Limits the upward walks in getScene, isVisibleInTree and nodeToWorldTransform; ancestors further
// up are not looked at.
constexpr int kMaxAncestorWalk = 100;

std::string demangledTypeName(const Node& node)
{
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    // Engine classes read better without their namespace.
    if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
    return name;
}
} // namespace

RefPtr<Node> Node::create() { return RefPtr<Node>::adopt(new Node()); }

Node::Node() = default;

Node::~Node()
{
    // Children that are referenced elsewhere outlive this node, and their back pointer must not
    // dangle.
    for (auto& child : m_children) child->m_parent = nullptr;
    // Forget the pause state too: a later node may be allocated at this address.
    Scheduler::shared().unscheduleAllForTarget(this);
    Scheduler::shared().resumeTarget(this);
    ActionManager::shared().removeAllActionsFromTarget(this);
    ActionManager::shared().resumeTarget(this);
}

// --- tree -----------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->m_zOrder : 0); }

// The child's own tag is kept. A null child is let through so that the last overload logs it.
void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag)
{
    if (!child) {
        log("[Error] -- add child: null child (tag %d), nothing added", tag);
        return;
    }
    // Must come before the ancestor test: isDescendantOf counts the node itself, so this case
    // would otherwise be logged as a loop.
    if (child == this) {
        log("[Error] -- add child: %s cannot be a child of itself, not added", logLabel().c_str());
        return;
    }
    if (isDescendantOf(child)) {
        log("[Error] -- add child: %s is an ancestor of %s, not added: the tree would loop", child->logLabel().c_str(),
            logLabel().c_str());
        return;
    }
    if (child->m_parent) {
        log("[Error] -- add child: %s already has a parent (%s), not added to %s", child->logLabel().c_str(),
            child->m_parent->logLabel().c_str(), logLabel().c_str());
        return;
    }
    m_children.emplace_back(child);
    m_childrenNeedSort = true;
    child->m_parent = this;
    child->m_zOrder = zOrder;
    child->m_tag = tag;
    child->m_arrival = g_nextArrival++;
    setNeedsRedraw();
    // Runs before the child enters, so whatever a subclass adjusts here is in place by the child's
    // onEnter.
    childAdded(child);
    // A running parent makes the child enter at once, with both entry calls in a row. Otherwise
    // the child enters later, together with this node.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child) {
        log("[Error] -- remove child: null child of %s, nothing removed", logLabel().c_str());
        return;
    }
    if (child->m_parent != this) {
        log("[Error] -- remove child: %s is not a child of %s, nothing removed", child->logLabel().c_str(),
            logLabel().c_str());
        return;
    }
    RefPtr<Node> keep(child);   // the erase below may drop the last reference
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the actions and timers of a child that was running stay paused from onExit,
    // and go on when it is added to a running node again.
    if (cleanup) child->cleanup();
    // Look again: the exit handlers may have changed the child list.
    auto it = std::find(m_children.begin(), m_children.end(), keep);
    if (it != m_children.end()) m_children.erase(it);
    child->m_parent = nullptr;
    setNeedsRedraw();
}

void Node::removeChildren(const std::vector<Node*>& children, bool cleanup)
{
    // Held first: an exit handler may remove (and so release) another of them, and the erase
    // below drops the list's references.
    std::vector<RefPtr<Node>> leaving;
    leaving.reserve(children.size());
    for (Node* child : children)
        if (child && child->m_parent == this) leaving.emplace_back(child);
    for (const RefPtr<Node>& child : leaving) {
        if (child->m_parent != this) continue;   // a handler took it away already
        if (child->m_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
    }
    // Detached only now, so no handler sees a half-removed child; then one pass drops them all.
    for (const RefPtr<Node>& child : leaving)
        if (child->m_parent == this) child->m_parent = nullptr;
    // Goes by the parent pointer rather than by the list of leaving nodes, so children that the
    // handlers added meanwhile stay.
    std::erase_if(m_children, [this](const RefPtr<Node>& child) { return child->m_parent != this; });
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup)
{
    std::vector<Node*> children;
    children.reserve(m_children.size());
    for (const auto& child : m_children) children.push_back(child.get());
    removeChildren(children, cleanup);
}

void Node::removeFromParent(bool cleanup)
{
    // The parent may hold the last reference, so this node may be gone when the call returns.
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder)
{
    if (!child || child->m_parent != this) return;
    child->m_zOrder = zOrder;
    // A new arrival number is given even when z stays the same, which brings the child in front of
    // its peers. With two children at z 0 and arrivals 1 and 2, reordering the first to z 0 gives
    // it 3, and it is drawn last.
    child->m_arrival = g_nextArrival++;
    m_childrenNeedSort = true;
    setNeedsRedraw();
}

// Sorting waits until the order is needed, so many adds in a row cost one sort. Children with (z,
// arrival) of (1, 5), (0, 9) and (0, 7) end up as (0, 7), (0, 9), (1, 5).
void Node::sortChildrenIfNeeded() const
{
    if (!m_childrenNeedSort) return;
    std::stable_sort(m_children.begin(), m_children.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        return a->m_zOrder != b->m_zOrder ? a->m_zOrder < b->m_zOrder : a->m_arrival < b->m_arrival;
    });
    m_childrenNeedSort = false;
}

Node* Node::getChildByTag(int tag) const
{
    // Sorted first, so that among children sharing a tag the one with the lowest z, then the
    // earliest arrival, is returned.
    sortChildrenIfNeeded();
    for (const auto& child : m_children)
        if (child->m_tag == tag) return child.get();
    return nullptr;
}

// Returns the live list, not a copy. Adding or removing children while iterating over it
// invalidates the iterators, so copy it first if the loop may change the tree.
const std::vector<RefPtr<Node>>& Node::getChildren() const
{
    sortChildrenIfNeeded();
    return m_children;
}

bool Node::isDescendantOf(const Node* node) const
{
    for (const Node* walk = this; walk; walk = walk->m_parent)
        if (walk == node) return true;
    return false;
}

std::string Node::logLabel() const
{
    std::string text = demangledTypeName(*this);
    if (!m_name.empty()) text += " \"" + m_name + "\"";
    if (m_tag != kInvalidTag) text += " (tag " + std::to_string(m_tag) + ")";
    return text;
}

Scene* Node::getScene() const
{
    const Node* node = this;
    // Starts at the node itself, so a scene returns itself; the limit then allows 100 ancestors
    // above it.
    for (int i = 0; node && i <= kMaxAncestorWalk; ++i, node = node->m_parent)
        if (auto* scene = dynamic_cast<const Scene*>(node)) return const_cast<Scene*>(scene);
    return nullptr;
}

// --- geometry -------------------------------------------------------------------------------

namespace {
// Stores a new value and asks for a redraw, unless nothing changes: per-frame code that sets the
// same value again must leave a still screen still.
template <typename T>
void assign(const Node& node, T& member, const T& value)
{
    // A hidden node still stores the value, but markChanged asks for no redraw then; setVisible
    // does so when the node is shown.
    if (member == value) return;
    member = value;
    node.markChanged();
}
} // namespace

void Node::setPosition(const Vec2& position) { assign(*this, m_position, position); }
void Node::setAnchorPoint(const Vec2& anchor) { assign(*this, m_anchorPoint, anchor); }
void Node::ignoreAnchorPointForPosition(bool ignore) { assign(*this, m_ignoreAnchorPointForPosition, ignore); }
void Node::setContentSize(const Size& size) { assign(*this, m_contentSize, size); }
void Node::setScaleX(float scaleX) { assign(*this, m_scaleX, scaleX); }
void Node::setScaleY(float scaleY) { assign(*this, m_scaleY, scaleY); }
void Node::setRotation(float degrees) { assign(*this, m_rotation, degrees); }
void Node::setOpacity(std::uint8_t opacity) { assign(*this, m_opacity, opacity); }
void Node::setColor(const Color3B& color) { assign(*this, m_color, color); }
void Node::setCascadeOpacityEnabled(bool enabled) { assign(*this, m_cascadeOpacity, enabled); }
void Node::setCascadeColorEnabled(bool enabled) { assign(*this, m_cascadeColor, enabled); }
void Node::setOpacityModifyRGB(bool value) { assign(*this, m_opacityModifyRGB, value); }

void Node::setVisible(bool visible)
{
    // Hiding is a change too, though the node is hidden once it is made.
    if (m_visible == visible) return;
    m_visible = visible;
    setNeedsRedraw();
}

Vec2 Node::getAnchorPointInPoints() const
{
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

bool Node::isVisibleInTree() const
{
    const Node* node = this;
    for (int i = 0; node && i <= kMaxAncestorWalk; ++i, node = node->m_parent)
        if (!node->isVisible()) return false;
    return true;
}

AffineTransform Node::nodeToParentTransform() const
{
    // Scale and rotation pivot on the anchor. The anchor lands on the position, or, when the
    // node ignores its anchor, the unscaled bottom-left corner does.
    const Vec2 anchor = getAnchorPointInPoints();
    const Vec2 pivot = m_ignoreAnchorPointForPosition ? m_position + anchor : m_position;
    float cosR = 1, sinR = 0;
    if (m_rotation != 0) {
        float radians = m_rotation * std::numbers::pi_v<float> / 180.0f;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    AffineTransform t;
    // At 90 degrees cosR is 0 and sinR is 1, so with scale 1 the x axis (1, 0) maps to (0, -1): it
    // points down, which is clockwise with y up.
    t.a = cosR * m_scaleX;
    t.b = -sinR * m_scaleX;   // clockwise
    t.c = sinR * m_scaleY;
    t.d = cosR * m_scaleY;
    // Chosen so that the anchor maps exactly onto the pivot. With size 100x50, anchor (0.5, 0.5),
    // scale 2, no rotation and position (200, 100), the anchor is (50, 25) and the translation is
    // (200 - 100, 100 - 50) = (100, 50). If the anchor is ignored, the pivot is (250, 125) and the
    // translation (150, 75).
    t.tx = pivot.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pivot.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const
{
    AffineTransform t = nodeToParentTransform();
    const Node* node = m_parent;
    // Ancestors are put on the left, from the nearest outwards, in the same order as visit
    // combines them. Nothing is cached: each call works up the tree again and sees the current
    // values.
    for (int i = 0; node && i < kMaxAncestorWalk; ++i, node = node->m_parent)
        t = node->nodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Rect Node::boundingBox() const
{
    return nodeToParentTransform().applyToRect({0, 0, m_contentSize.width, m_contentSize.height});
}

// --- colour, program, drawing ---------------------------------------------------------------

void Node::setShaderProgram(GLProgram* program)
{
    if (m_shaderProgram.get() == program) return;
    m_shaderProgram = RefPtr<Ref>(program);
    markChanged();
}
// The member is held as a plain Ref, so this unchecked cast relies on nothing but a GLProgram
// being stored in it.
GLProgram* Node::getShaderProgram() const { return static_cast<GLProgram*>(m_shaderProgram.get()); }

std::uint8_t Node::displayedOpacity(const VisitState& state) const
{
    // The product is computed as int, at most 255 * 255, and rounds down: 128 under 128 gives
    // 16384 / 255 = 64. The virtual getter is used, so a subclass that overrides getOpacity is
    // respected.
    return static_cast<std::uint8_t>(getOpacity() * state.opacity / 255);
}

Color3B Node::displayedColor(const VisitState& state) const
{
    const Color3B& own = getColor();
    return {static_cast<std::uint8_t>(own.r * state.color.r / 255), static_cast<std::uint8_t>(own.g * state.color.g / 255),
            static_cast<std::uint8_t>(own.b * state.color.b / 255)};
}

void Node::visit(Renderer& renderer, const VisitState& parent)
{
    if (!isVisible()) return;
    // state keeps the parent's opacity and colour unchanged. draw multiplies this node's own in
    // through displayedOpacity and displayedColor; doing it here as well would apply them twice.
    VisitState state = parent;
    state.transform = parent.transform.concat(nodeToParentTransform());
    VisitState childState;
    childState.transform = state.transform;
    // A node that does not cascade also stops what came from above. If the parent hands down 128
    // and this node's opacity is 128, its children get 64 with cascading and 255 without.
    childState.opacity = m_cascadeOpacity ? displayedOpacity(parent) : 255;
    childState.color = m_cascadeColor ? displayedColor(parent) : Color3B::white();

    sortChildrenIfNeeded();
    std::size_t i = 0;
    // The index carries on into the second loop, which draws the children from z 0 up over this
    // node. Both loops walk m_children itself, so visit and draw overrides must not add, remove or
    // reorder children here, or siblings may be skipped or drawn twice.
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i) m_children[i]->visit(renderer, childState);
    draw(renderer, state);
    for (; i < m_children.size(); ++i) m_children[i]->visit(renderer, childState);
}

void Node::draw(Renderer& renderer, const VisitState& state)
{
    (void)renderer;
    (void)state;
}

// --- lifecycle ------------------------------------------------------------------------------

void Node::onEnter()
{
    if (m_running) return;
    // Set before the children are walked: a child added by an entry handler then enters through
    // addChild, and as the copy below does not contain it, it is not entered again from here.
    m_running = true;
    // Starts the actions and timers that were added paused while the node was not running. It also
    // lifts a pause() made by hand before entry.
    resume();
    auto children = m_children;   // a child's entry may add or remove siblings
    for (auto& child : children)
        if (child->m_parent == this) child->onEnter();
}

void Node::onEnterTransitionDidFinish()
{
    // There is no m_running check as in onEnter, so every call runs down the subtree again;
    // addChild makes it directly after onEnter.
    auto children = m_children;
    for (auto& child : children)
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart()
{
    // The removal methods call this before onExit, so the subtree is still running and its timers
    // are not yet paused.
    auto children = m_children;
    for (auto& child : children)
        if (child->m_parent == this) child->onExitTransitionDidStart();
}

void Node::onExit()
{
    if (!m_running) return;
    // Cleared before the children exit, so an action or timer that an exit handler starts on this
    // node is added paused.
    m_running = false;
    pause();
    auto children = m_children;
    for (auto& child : children)
        if (child->m_parent == this) child->onExit();
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    // Reaches the whole subtree whether it is running or not. The copy is needed because cleanup
    // is virtual and an override may change the child list.
    auto children = m_children;
    for (auto& child : children) child->cleanup();
}

// --- actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    // On a node that is not running the action is added paused, and the resume in onEnter starts
    // it. It can therefore be set up before the node joins the tree.
    ActionManager::shared().addAction(action, this, !m_running);
    return action;
}

void Node::stopAction(Action* action)
{
    // An action that runs on another node is left alone.
    if (action && action->getTarget() == this) ActionManager::shared().removeAction(action);
}

void Node::stopActionByTag(int tag) { ActionManager::shared().removeActionByTag(tag, this); }
void Node::stopAllActions() { ActionManager::shared().removeAllActionsFromTarget(this); }
Action* Node::getActionByTag(int tag) const { return ActionManager::shared().getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const { return ActionManager::shared().numberOfRunningActionsInTarget(this); }

// --- timers ---------------------------------------------------------------------------------

void Node::scheduleUpdate()
{
    // The callback holds a bare this, so it must not outlive the node; the destructor unschedules
    // it. update is virtual, so the subclass's version is called.
    Scheduler::shared().scheduleUpdate(this, [this](float dt) { update(dt); }, !m_running);
}

void Node::unscheduleUpdate() { Scheduler::shared().unscheduleUpdate(this); }
bool Node::isUpdateScheduled() const { return Scheduler::shared().isUpdateScheduled(this); }

void Node::schedule(const std::string& key, TimerCallback callback, float intervalSeconds, unsigned repeat,
                    float delaySeconds)
{
    Scheduler::shared().schedule(this, key, std::move(callback), intervalSeconds, repeat, delaySeconds, !m_running);
}

void Node::scheduleOnce(const std::string& key, TimerCallback callback, float delaySeconds)
{
    // Interval 0 with repeat 0 means a single call after the delay.
    Scheduler::shared().schedule(this, key, std::move(callback), 0, 0, delaySeconds, !m_running);
}

void Node::unschedule(const std::string& key) { Scheduler::shared().unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const { return Scheduler::shared().isScheduled(this, key); }
void Node::unscheduleAllCallbacks() { Scheduler::shared().unscheduleAllForTarget(this); }

void Node::pause()
{
    Scheduler::shared().pauseTarget(this);
    ActionManager::shared().pauseTarget(this);
}

void Node::resume()
{
    // Does not look at m_running, so calling it on a node outside the running scene lets its
    // actions and timers run there.
    Scheduler::shared().resumeTarget(this);
    ActionManager::shared().resumeTarget(this);
}

} // namespace engine
