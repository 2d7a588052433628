// OmakeStillPlayScene: the album's full-screen viewer, by hand (the arrows step through the list
// and each picture plays its voice) or as a slideshow (a picture larger than the screen pans once
// after 0.5 s, in 1.0 s, then the next one follows after the interval). A touch of at most three
// frames shows or hides the back button, the arrows and the caption; a longer one drags the
// picture. The list is a copy of still or variation entries ("スチル", "名前"); an empty one
// opens no viewer. Leaving stops the voice.
#pragma once

#include "engine/base/Value.hpp"
#include "shell/NavigationScene.hpp"
#include "ui/SelectiveScroll.hpp"

class OmakeStillPlayScene : public NavigationScene, public SelectiveScrollDelegate {
public:
    enum Tag { kTagScroll = 1, kTagCaption = 2, kTagStill = 20, kTagSlideTimer = 30, kTagPan = 31 };
    static constexpr int kZCaption = 11;
    static constexpr int kMaxTapFrames = 3;
    static constexpr float kNavigationFadeSeconds = 0.2f;
    static constexpr float kPanDelaySeconds = 0.5f, kPanSeconds = 1.0f;
    static constexpr float kCaptionBottom = 10;
    static constexpr int kVoiceChannel = 3;

    // None (logged) when the list is empty.
    static engine::RefPtr<engine::Scene> sceneWithAlbumList(const engine::Value& list, int startIndex, float interval);
    static engine::RefPtr<OmakeStillPlayScene> create(const engine::Value& list, int startIndex, float interval);
    bool initWithAlbumList(const engine::Value& list, int startIndex, float interval);

    void changeStillNumber();
    void prevAlbum();
    void nextAlbum();
    void changeNavigation(bool animated);
    void startSlideTimer();

    void scrollWillBegan(SelectiveScroll* sender) override;
    void scrollWillEnd(SelectiveScroll* sender) override;
    void update(float deltaSeconds) override;
    void onExit() override;

    const engine::Value& getAlbumList() const { return m_albumList; }
    int getAlbumIndex() const { return m_albumIndex; }
    bool isSlideshowMode() const { return m_slideshowMode; }
    bool isNavigationHidden() const { return m_navigationHidden; }
    SelectiveScroll* getScroll() const;
    // The still's voice number, or −1 for none (random picks among a group's voices).
    static int voiceNumberFor(int stillNumber);

protected:
    OmakeStillPlayScene() = default;

private:
    void playVoice(int stillNumber);

    engine::Value m_albumList = engine::Value::makeArray();
    int m_albumIndex = 0;
    bool m_slideshowMode = false;
    float m_slideInterval = 0;
    bool m_navigationHidden = true;
    bool m_scrollingNow = false;
    int m_scrollFrames = 0;
};
