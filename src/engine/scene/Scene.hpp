// Scene: the root of one screen's node tree, the unit the director stacks. It ignores its
// anchor for positioning and takes the visible size of the design resolution current when it
// is created (a portrait scene made after the switch to 270×480 is 270×480).
#pragma once

#include "engine/scene/Node.hpp"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    // A scene holding a screen's layer; null when the layer (or the scene) could not be made.
    static RefPtr<Scene> createWith(Node* layer);
    bool init();

protected:
    Scene() = default;
};

} // namespace engine
