// ActionManager: steps every running action once per frame, in the order they were run.
// An action run during a tick takes its first step on the next frame; a finished action is
// stopped and dropped at once, so lookups by tag no longer find it. Actions of a paused target
// (a node out of the running tree, or in a covered scene) wait until it resumes.
#pragma once

#include "engine/base/Ref.hpp"

#include <cstddef>
#include <memory>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    static ActionManager& shared();

    // Starts the action on the target (startWithTarget runs now, so start values are read now).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    // A running action of the target with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float deltaSeconds);

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target = nullptr;   // borrowed; retained only while its action steps
        bool paused = false;
        bool dead = false;
    };
    void kill(Entry& entry);
    void sweep();
    void setTargetPaused(const Node* target, bool paused);
    template <typename F> void forEachLive(F&& f) const;

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<std::unique_ptr<Entry>> m_pending;   // run during a tick; first step next frame
    std::unordered_set<const Node*> m_pausedTargets;
    bool m_ticking = false;
};

} // namespace engine
