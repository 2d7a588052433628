// ManualScene: the two-page picture of the touch controls; either arrow flips the page, the old
// page fading out above the new one as it fades in.
#pragma once

#include "shell/NavigationScene.hpp"

class ManualScene : public NavigationScene {
public:
    enum Tag { kTagPage = 1 };
    static constexpr int kZLeaving = 999;
    static constexpr float kFadeSeconds = 0.2f;

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<ManualScene> create();
    bool init();

    int getPageIndex() const { return m_pageIndex; }
    void changeType(int page);
    void onLeft() { flip(); }
    void onRight() { flip(); }
    void endRemoveNode(engine::Node* node);

protected:
    ManualScene() = default;

private:
    void flip();
    int m_pageIndex = 0;
};
