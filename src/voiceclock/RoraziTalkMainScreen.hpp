// RoraziTalkMainScreen: the talk screen (voice clock kind 9). One character as a waist-up figure
// over a day or night background, a clock with the traditional hour sign at the top left, the
// friendship gauge at the left edge and a menu button that slides the footer in. A visit applies
// the day's friendship rise or fall with a short effect and an animated gauge; every tap draws a
// voice, shows its figure and plays it while the figure's mouth follows the voice channel.
//
// Children (tag, z) beyond the frame's: figures 99 / 100 (2, alternating, the first 100), the
// gauge frame 104 (7) with its fill 106 (1) and marks (2), the visit effect (8), the clock's
// digits 9690-9693, hour sign 9694 and colon 9695 (9).
// Touch (single, not swallowing the menu corner): refused at x > 210 and y > 420 and while busy;
// taken and ignored while a voice plays.
#pragma once

#include "app/bridge/SoundEngineDelegate.hpp"
#include "voiceclock/RoraziAssets.hpp"
#include "voiceclock/RoraziBaseScreen.hpp"

#include <optional>
#include <vector>

namespace engine {
class Sprite;
class Texture2D;
}
class RoraziCharacterNode;

class RoraziTalkMainScreen : public RoraziBaseScreen, public SoundEngineDelegate {
public:
    enum TalkTag {
        kTagFigureB = 99,
        kTagFigureA = 100,
        kTagGaugeFrame = 104,
        kTagGaugeFill = 106,
        kTagClockHourTens = 9690,
        kTagClockHourOnes = 9691,
        kTagClockMinuteTens = 9692,
        kTagClockMinuteOnes = 9693,
        kTagClockSign = 9694,
        kTagClockColon = 9695,
    };
    static constexpr float kClockIntervalSeconds = 1.0f;
    static constexpr float kGaugeCloseSeconds = 5.0f;
    static constexpr float kMenuCloseSeconds = 5.0f;
    static constexpr float kEffectDelaySeconds = 1.0f;
    static constexpr float kEffectFrameSeconds = 0.08f;
    static constexpr int kEffectFrames = RoraziAssets::kEffectPictures;
    static constexpr float kPointStepSeconds = 0.01f;
    static constexpr float kBackgroundFadeSeconds = 1.0f;

    static engine::RefPtr<engine::Scene> scene(int characterIndex);
    static engine::RefPtr<RoraziTalkMainScreen> create(int characterIndex);
    bool init(int characterIndex);
    ~RoraziTalkMainScreen() override;

    // Clock and background.
    void setClock();
    void setBackgroundImage();
    void setBackgroundImageWithPath(const std::string& path) override;
    void setBackgroundImageWithPath2(const std::string& path) override;

    // Figures.
    void setCharacter(int waistUpId);
    void dismissCharacter();
    RoraziCharacterNode* getCharacter() const;

    bool touchBegan(engine::Touch* touch) override;

    // The gauge.
    void creatFriendPoint();
    void openFriendPoint();
    void closeFriendPoint();
    void updateFriendPoint();
    void updatePoint();

    // The visit effects.
    void friendPointUpEffect();
    void friendPointDownEffect();
    void deletePointUpEffect();
    void deletePointDownEffect();

    // Switches touch and hardware keys off and sets busy; recovery() switches them on, clears
    // busy and lets the gauge close 5.0 s later; setActionFlg() clears busy.
    void userActionContronl();
    void recovery();
    void setActionFlg();

    // The menu.
    void creatHeaderMenu() override;
    void onClickMenu() override;
    void openMenu() override;
    void closeMenu() override;

    // The voice channel.
    void soundEngineDidStarted(SoundEngine* engine, int channel) override;
    void soundEngineInToSound(SoundEngine* engine, int channel) override;
    void soundEngineOutOfSound(SoundEngine* engine, int channel) override;
    void soundEngineDidStoped(SoundEngine* engine, int channel) override;
    void soundEnd();
    void runMouthAnimation();
    void stopMouthAnimation();

    void onExit() override;

    // State, for tests.
    int getCharacterIndex() const { return m_characterIndex; }
    bool isTalking() const { return m_talking; }
    bool isBusy() const { return m_busy; }
    bool isGaugeShown() const { return m_gaugeShown; }
    bool isNightShown() const { return m_nightShown; }
    float getShownFriendPoint() const { return m_shownFriendPoint; }
    float getTargetFriendPoint() const { return m_targetFriendPoint; }
    // The tag of the figure on screen (100 for the first, then 99, 100, ...).
    int getFigureTag() const { return m_figureTag; }
    // The fill's height for a friendship value (0 for none).
    static float fillHeightFor(float friendPoint);

protected:
    RoraziTalkMainScreen() : RoraziBaseScreen(kKindTalkMain) {}
    bool isFooterParked() const override { return true; }

private:
    // Decides the first figure and the visit's rise or fall.
    void startVisit();
    void playVoice(const std::string& fileName);
    // The fill stretched from "crono/ui/friend_point_on.pg" with the inset rectangle
    // (2, 2, 30, insetHeight): 10 when the gauge is built, 1 while it animates.
    void buildFill(float friendPoint, float insetHeight);
    void runVisitEffect(std::string (*picture)(int), const char* sound, void (RoraziTalkMainScreen::*done)());
    void endVisitEffect();
    void replaceClockPicture(int tag, const std::string& frameName, float x);

    int m_characterIndex = 0;
    bool m_talking = false;
    bool m_busy = false;
    bool m_gaugeShown = false;
    int m_figureTag = kTagFigureB;   // the current figure's; the first one takes the other, 100
    bool m_nightShown = false;
    float m_shownFriendPoint = 0;
    float m_targetFriendPoint = 0;
    int m_pointStepsLeft = 0;
    std::vector<engine::RefPtr<engine::Texture2D>> m_effectTextures;
    std::vector<std::string> m_effectPaths;
};
