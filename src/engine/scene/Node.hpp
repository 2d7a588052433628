// Node: one element of the scene tree. Owns its children (sorted by z order, then by arrival),
// keeps its transform, visibility, colour and opacity, and is the handle for actions and timers
// that run on it. Actions and timers are paused while the node is not running (not in the
// running scene, or in a scene covered by a push) and are cancelled when it is cleaned up.
//
// Colour and opacity: every node stores them, but only nodes that report
// supportsColorOpacity() draw with them. Nothing cascades by default; nodes that enable
// cascading (menus, menu items, labels) multiply their displayed opacity and colour into their
// children's at draw time. Fades always go through the virtual setters and getters.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/base/Ref.hpp"
#include "engine/render/RedrawTracker.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class GLProgram;
class Renderer;
class Scene;

// What a parent hands down while the tree is drawn.
struct VisitState {
    AffineTransform transform;          // node space → design (world) space
    std::uint8_t opacity = 255;         // parent's displayed opacity when it cascades, else 255
    Color3B color = Color3B::white();   // parent's displayed colour when it cascades, else white
};

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static RefPtr<Node> create();
    bool init() { return true; }
    ~Node() override;

    // --- tree ---------------------------------------------------------------
    // A child that already has a parent, or is this node or one of its ancestors, is refused
    // with a log line naming both nodes; the tree stays as it was.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    // cleanup: stop the child's actions and timers (and its subtree's). A node that is not a
    // child of this one is refused with a log line.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    // Removes these children (others stay) in one pass over the child list: removing many one by
    // one searches and shifts the list for each, quadratic in their number. Nodes that are not
    // (or no longer) children of this one are passed over.
    void removeChildren(const std::vector<Node*>& children, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int zOrder);
    // First child with the tag, in child order; null when none.
    Node* getChildByTag(int tag) const;
    // Children in drawing order (z order, then order of arrival).
    const std::vector<RefPtr<Node>>& getChildren() const;
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }   // borrowed: the parent owns this node
    bool hasParent() const { return m_parent != nullptr; }
    // True when `node` is this node or one of its ancestors.
    bool isDescendantOf(const Node* node) const;
    // For log lines: the class, then the name and the tag when set ('Sprite "cloud" (tag 3)').
    std::string logLabel() const;
    // The scene this node is in (walks at most 100 ancestors), or null.
    Scene* getScene() const;

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int getZOrder() const { return m_zOrder; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    // --- geometry -----------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }

    // Normalised (0..1) point of the content rectangle placed at the position.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the bottom-left corner (layers and scenes do this).
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }

    virtual void setScale(float scale) { setScaleX(scale); setScaleY(scale); }
    float getScale() const { return m_scaleX; }
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees, clockwise as the platform measures it.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return m_visible; }
    // Visible itself and through every ancestor.
    bool isVisibleInTree() const;

    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect boundingBox() const;

    // --- colour and opacity --------------------------------------------------
    virtual bool supportsColorOpacity() const { return false; }
    virtual void setOpacity(std::uint8_t opacity);
    virtual std::uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return m_color; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    // Premultiplied textures pass this on ("opacity modifies colour").
    virtual void setOpacityModifyRGB(bool value);
    virtual bool isOpacityModifyRGB() const { return m_opacityModifyRGB; }

    // The program this node (and, unless they have their own, nothing else) draws with.
    virtual void setShaderProgram(GLProgram* program);
    GLProgram* getShaderProgram() const;

    // --- drawing ------------------------------------------------------------
    // The picture may have changed: the next frame is drawn.
    static void setNeedsRedraw() { RedrawTracker::noteChange(); }
    // This node's look changed: the next frame is drawn, unless the node is hidden (showing it
    // again draws it). The engine's setters call it; a node that draws from state of its own
    // calls it when that state changes.
    void markChanged() const
    {
        if (isVisible()) setNeedsRedraw();
    }
    // Draws this node and its subtree: children with negative z, self, then the rest.
    virtual void visit(Renderer& renderer, const VisitState& parent);
    // Draws this node alone; `state` already includes this node's transform, while its opacity
    // and colour are still what the parent hands down: draw with displayedOpacity(state) and
    // displayedColor(state).
    virtual void draw(Renderer& renderer, const VisitState& state);
    std::uint8_t displayedOpacity(const VisitState& state) const;
    Color3B displayedColor(const VisitState& state) const;

    // --- lifecycle ----------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    // --- actions ------------------------------------------------------------
    Action* runAction(Action* action);
    template <typename T>
    T* runAction(const RefPtr<T>& action) { runAction(static_cast<Action*>(action.get())); return action.get(); }
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    // The running action with the tag, or null (also once it finished).
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- timers -------------------------------------------------------------
    // Per-frame update(dt) while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float deltaSeconds) { (void)deltaSeconds; }
    using TimerCallback = std::function<void(float deltaSeconds)>;
    // Fires after `delaySeconds`, then every `intervalSeconds` (at most once per frame),
    // `repeat` more times (kRepeatForever: until unscheduled). The key names the timer for
    // unschedule(); scheduling an existing key replaces its interval.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(const std::string& key, TimerCallback callback, float intervalSeconds,
                  unsigned repeat = kRepeatForever, float delaySeconds = 0);
    void scheduleOnce(const std::string& key, TimerCallback callback, float delaySeconds);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pause or resume this node's actions and timers (done by onEnter/onExit).
    void pause();
    void resume();

protected:
    Node();
    void sortChildrenIfNeeded() const;
    // Called when a child is added (subclasses that adjust children override).
    virtual void childAdded(Node* child) { (void)child; }

    mutable std::vector<RefPtr<Node>> m_children;
    mutable bool m_childrenNeedSort = false;
    Node* m_parent = nullptr;   // borrowed
    int m_tag = kInvalidTag;
    int m_zOrder = 0;
    std::uint64_t m_arrival = 0;  // order of arrival among siblings, for stable z sorting
    std::string m_name;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    bool m_ignoreAnchorPointForPosition = false;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    bool m_visible = true;

    std::uint8_t m_opacity = 255;
    Color3B m_color = Color3B::white();
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;
    bool m_opacityModifyRGB = false;
    RefPtr<Ref> m_shaderProgram;  // a GLProgram; typed access through get/setShaderProgram

    bool m_running = false;
};

} // namespace engine
