// EventCharacterNode: one waist-up figure. A body ("wu/wu_%08d.pg") with eye frames
// ("wu_e/wu_%08d_%04d.pg") and mouth frames ("wu_m/...") drawn on it, all at scale 0.375 and
// packed into one sheet. The eyes blink by themselves (open 101-199 frames, then 1-2-3-4-0 for two
// frames each) and the mouth cycles shapes while the voice is audible, settling when it pauses;
// both are counted in frames. Eye modes 0-5 show frames 0 0 1 2 3 4; mouth modes 1-4 show frames
// 1-4, modes 0 and 5 frame 0. Children (z, tag): body (0, 0), eyes (1, 1), mouth (2, 2) and, while
// it fades, one composite picture of the three (3, 3).
// A missing eye or mouth frame shows nothing in its place.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/LayerRGBA.hpp"
#include "stage/PictureSheet.hpp"

#include <string>

class EventCharacterNode : public engine::LayerRGBA {
public:
    static constexpr int kBodyTag = 0, kEyeTag = 1, kMouthTag = 2, kCompositeTag = 3;
    static constexpr int kLeavingTag = 9999;
    static constexpr float kFigureScale = 0.375f;

    // Null when the body picture is missing.
    static engine::RefPtr<EventCharacterNode> createWithWuId(int wuId);
    bool initWithWuId(int wuId);
    ~EventCharacterNode() override;

    // Puts the pictures up; animated, it fades them in as one picture (1.0 s for show type 2,
    // else 0.2 s) before the eyes and mouth start moving.
    void show(bool animate);
    // Types: 0 at once, 1 fade out 0.2 s, 6 0.3 s, 7 wait 0.1 s + 0.2 s, 8 wait 0.5 s + 0.2 s.
    void dismiss(int type);
    void dismissWithReoder(int type);

    void setBright(const engine::Color3B& color);
    const engine::Color3B& getBright() const { return m_brightColor; }
    void setStopEye(int mode);
    void playEye();
    void setStopMouth(int mode);
    void playMouth();
    // Back to the start: eyes open and blinking, mouth closed and free to move.
    void resetEyeAndMouth();
    bool isPlayingEye() const { return m_isPlayingEye; }
    int getEyeMode() const { return m_eyeMode; }
    bool isPlayingMouth() const { return m_isPlayingMouth; }
    int getMouthMode() const { return m_mouthMode; }
    // The voice channel's reports for the speaking figure.
    void soundStart();
    void voiceStart();
    void voiceEnd();
    void soundEnd();
    void setEnableSepia(bool enabled);
    int getWuId() const { return m_wuId; }
    int getPersonId() const { return (m_wuId / 10000) % 1000; }

    std::uint8_t getOpacity() const override { return m_opacity; }
    void setOpacity(std::uint8_t opacity) override;
    void update(float deltaSeconds) override;

    int getDisplayOrder() const { return m_displayOrder; }
    void setDisplayOrder(int order) { m_displayOrder = order; }
    int getShowType() const { return m_showType; }
    void setShowType(int type) { m_showType = type; }
    bool isShown() const { return m_isShown; }
    int getOpenEyeFrames() const { return m_openEyeFrames; }
    // The frame number each part shows now, -1 when nothing is shown there.
    int getShownEyeFrame() const { return m_shownEyeFrame; }
    int getShownMouthFrame() const { return m_shownMouthFrame; }
    const std::string& getBodyPath() const { return m_bodyPath; }
    engine::Sprite* getBodySprite() const { return m_bodySprite.get(); }

    static int eyeFrameOfMode(int mode);
    static int mouthFrameOfMode(int mode);

protected:
    EventCharacterNode() = default;

private:
    std::string eyePathFor(int frame) const;
    std::string mouthPathFor(int frame) const;
    void loadBody();
    void reloadEye();
    void reloadMouth();
    void reloadPart(engine::RefPtr<engine::Sprite>& sprite, int tag, int z, const std::string& path, int frame,
                    std::string& shownPath, int& shownFrame);
    void updateEye();
    void updateMouth();
    void drawOpenEyeFrames();
    void requestMouth(int mode);
    void startAnimations();
    // One picture of body, eyes and mouth as they are now, at z 3 / tag 3, live parts hidden.
    engine::Sprite* addComposite(std::uint8_t opacity);
    void removeComposite();
    void setLivePartsVisible(bool visible);
    void leave();

    engine::RefPtr<PictureSheet> m_sheet;
    engine::RefPtr<engine::Sprite> m_bodySprite;
    engine::RefPtr<engine::Sprite> m_eyeSprite;
    engine::RefPtr<engine::Sprite> m_mouthSprite;
    float m_figureScale = kFigureScale;
    int m_wuId = 0;
    int m_eyeFrameCount = 0;
    int m_mouthFrameCount = 0;
    int m_openEyeFrames = 150;
    engine::Color3B m_brightColor = engine::Color3B::white();
    int m_eyeMode = 5;
    int m_mouthMode = 4;
    int m_nextEyeMode = 5;
    int m_nextMouthMode = 4;
    int m_requestedMouthMode = 4;
    bool m_isPlayingEye = true;
    bool m_isPlayingMouth = true;
    bool m_mouthRequestPending = false;
    int m_displayOrder = 0;
    bool m_isShown = false;
    int m_showType = 1;
    std::string m_bodyPath, m_eyePath, m_mouthPath;
    int m_shownEyeFrame = -1, m_shownMouthFrame = -1;
    bool m_sepiaEnabled = false;
    bool m_leaving = false;
};
