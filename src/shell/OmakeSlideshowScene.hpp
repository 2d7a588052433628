// OmakeSlideshowScene: the album's slideshow menu: 2, 5 or 10 seconds a picture, over every seen
// still and variation of every unlocked character (0-5, then houou, then hakuja), in album order.
#pragma once

#include "engine/base/Value.hpp"
#include "shell/NavigationScene.hpp"

class OmakeSlideshowScene : public NavigationScene {
public:
    enum Tag { kTagBox = 1, kTagMenu = 2 };
    static constexpr float kItemGap = 5;
    static constexpr float kBoxSize = 150;   // points on screen

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<OmakeSlideshowScene> create();
    bool init();

    void onTwoSec() { playStillAll(2); }
    void onFiveSec() { playStillAll(5); }
    void onTenSec() { playStillAll(10); }
    void playStillAll(float interval);

    // Every seen still and variation the slideshow shows, in its order.
    static engine::Value slideshowList();

protected:
    OmakeSlideshowScene() = default;
};
