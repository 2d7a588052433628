// RoraziTalkMainScreen: building the screen, the visit, taps and figures, the voice and the menu.
// The clock and backgrounds are in RoraziTalkMainScreenClock.cpp, the gauge and the visit
// effects in RoraziTalkMainScreenGauge.cpp.
#include "voiceclock/RoraziTalkMainScreen.hpp"

#include "app/bridge/SimpleAudioEngine.hpp"
#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Touch.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/resources/SpriteFrameCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "voiceclock/RoraziAssets.hpp"
#include "voiceclock/RoraziCharacterNode.hpp"
#include "voiceclock/RoraziStorageUtile.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {
// The sound callbacks below react to this channel alone, so sounds on other channels neither move
// the figure nor end the talking state.
constexpr int kVoiceChannel = 2;
constexpr int kEffectChannel = 3;
constexpr int kZFigure = 2;
// Touches to the right of and above this point are left to the header menu button.
constexpr float kMenuCornerX = 210, kMenuCornerY = 420;
constexpr float kMenuOpenSeconds = 0.1f, kMenuCloseMoveSeconds = 0.15f;
constexpr float kFooterMenuOpenY = 58, kFooterMenuClosedY = -27;

// "000k0000" read as an integer: the family's figure with the given last four digits.
int familyFigure(int family, int last4) { return family * 10000 + last4; }
} // namespace

RefPtr<Scene> RoraziTalkMainScreen::scene(int characterIndex)
{
    auto screen = create(characterIndex);
    if (!screen) return nullptr;
    auto scene = Scene::create();
    scene->addChild(screen.get());
    return scene;
}

RefPtr<RoraziTalkMainScreen> RoraziTalkMainScreen::create(int characterIndex)
{
    return adoptIfInit(new RoraziTalkMainScreen(), [](RoraziTalkMainScreen& screen, int index) { return screen.init(index); },
                       characterIndex);
}

RoraziTalkMainScreen::~RoraziTalkMainScreen() = default;

bool RoraziTalkMainScreen::init(int characterIndex)
{
    log("RoraziTalkMainScreen::init() - START");
    // Valid indexes run from 0 to kCharacterCount - 1. The test stands before the base init, so
    // nothing has been built for a refused index.
    if (characterIndex < 0 || characterIndex >= RoraziUtils::kCharacterCount) {
        log("[Error] -- talk screen for character %d: no such character, not built", characterIndex);
        return false;
    }
    m_characterIndex = characterIndex;
    m_parameter = characterIndex;
    if (!RoraziBaseScreen::init()) return false;

    RoraziUtils::initHistoryData(m_characterIndex);

    // The first check loads the background of the present time.
    m_nightShown = RoraziUtils::isBackgroundDayTimeImage();
    setBackgroundImage();
    setHeaderImageWithPath("crono/ui/machiuke_head_bar_black.pg");
    SpriteFrameCache::shared().addSpriteFramesWithFile("crono/clock/sorane.plist");
    // Called once directly, so that the clock does not wait for the first tick of the schedule.
    setClock();
    schedule("setClock", [this](float) { setClock(); }, kClockIntervalSeconds);

    creatFriendPoint();
    creatBottomMenu();
    creatHeaderMenu();
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);

    // The reset takes no character: whichever talk screen opens first once it is due does it,
    // before a tap can draw a voice from the old counts.
    if (RoraziUtils::isClearDaylyPlayCount()) {
        RoraziUtils::setClearDaylyPlayCount();
        RoraziStorageUtile::clearPlayCntChPlayHistoryTbl();
    }
    // Has to follow setTouchEnabled(true) above, because a visit effect switches touches off again
    // until recovery().
    startVisit();
    log("RoraziTalkMainScreen::init() - END");
    return true;
}

// Picks one of three openings: the rise effect, the fall effect or the ordinary figure. A rise at
// the maximum and a fall at 0 have nothing to change and end in the ordinary opening. Only that
// opening stores the login date here; the two effect branches return before it.
void RoraziTalkMainScreen::startVisit()
{
    const int family = RoraziUtils::getWaistUpFamily(m_characterIndex);
    // Family 12 gives 120000 for the ordinary figure, and 120010 for the one shown with the rise
    // effect.
    const int normal = familyFigure(family, 0);
    const float friendPoint = RoraziUtils::getFriendPoint(m_characterIndex);
    const std::string lastLogin = RoraziUtils::getLastLoginDate(m_characterIndex);
    if (RoraziUtils::isUpdateLoginDate(m_characterIndex) && RoraziUtils::getGapDate(lastLogin) != 0) {
        const bool nextDay = RoraziUtils::isUpdateFriendPoint(m_characterIndex);
        if (nextDay && friendPoint != RoraziUtils::kMaxFriendPoint) {
            // Input is locked before the delay starts, so no tap can draw a voice or open the menu
            // ahead of the effect.
            userActionContronl();
            setCharacter(familyFigure(family, 10));
            scheduleOnce("friendPointUpEffect", [this](float) { friendPointUpEffect(); }, kEffectDelaySeconds);
            return;
        }
        if (!nextDay && friendPoint != 0.0f) {
            userActionContronl();
            // The figure id arrives as text; atoi gives 0 when the text does not begin with a
            // number.
            setCharacter(std::atoi(RoraziUtils::getDownWaistUp(m_characterIndex).c_str()));
            scheduleOnce("friendPointDownEffect", [this](float) { friendPointDownEffect(); }, kEffectDelaySeconds);
            return;
        }
    }
    setCharacter(normal);
    RoraziUtils::setLastLoginDate(m_characterIndex);
    // Nothing to wait for: the hardware keys would otherwise stay off for the whole visit, as
    // only the end of a visit effect switches them on.
    setKeypadEnabled(true);
}

// ---- figures --------------------------------------------------------------------------------------

RoraziCharacterNode* RoraziTalkMainScreen::getCharacter() const
{
    // Null when no child has the current tag or the child is not a figure, so callers test the
    // result.
    return dynamic_cast<RoraziCharacterNode*>(getChildByTag(m_figureTag));
}

// The two tags alternate, so a figure that is still leaving keeps its own tag while getCharacter
// already finds the new one. If the current figure has tag A, the next gets B and the one after it
// A again. When no figure can be created the tag stays as it was, and getCharacter still looks for
// the old figure.
void RoraziTalkMainScreen::setCharacter(int waistUpId)
{
    auto figure = RoraziCharacterNode::createWithWuId(waistUpId);
    if (!figure) return;
    m_figureTag = m_figureTag == kTagFigureA ? kTagFigureB : kTagFigureA;
    figure->setAnchorPoint({0.5f, 0});
    figure->setPosition(Director::shared().getVisibleSize().width / 2, 0);
    addChild(figure.get(), kZFigure, m_figureTag);
    figure->show(false);
}

void RoraziTalkMainScreen::dismissCharacter()
{
    if (RoraziCharacterNode* figure = getCharacter()) figure->dismiss(0);
}

// ---- taps and the voice ----------------------------------------------------------------------------

bool RoraziTalkMainScreen::touchBegan(Touch* touch)
{
    const Vec2 at = touch->getLocation();
    if ((at.x > kMenuCornerX && at.y > kMenuCornerY) || m_busy) return false;
    // While a voice plays the tap is claimed but starts nothing, so voices do not overlap.
    if (m_talking) return true;
    // Set before the draw and cleared in three places: below when there is no entry, in playVoice
    // when the file cannot be played, and in soundEnd once the voice is over.
    m_talking = true;
    std::optional<RoraziTalkEntry> entry = RoraziUtils::loadVoiceFile(m_characterIndex);
    if (!entry) {
        // The draw logged why; the figure stays and the next tap draws again.
        log("RoraziTalkMainScreen: no voice to play, the figure stays");
        m_talking = false;
        return true;
    }
    // Dismissing has to come before setCharacter, which moves the current tag on; afterwards this
    // call would dismiss the new figure. The voice starts last, so its callbacks reach the new
    // figure.
    dismissCharacter();
    setCharacter(RoraziUtils::getWaistUpId(entry->wuId));
    playVoice(entry->fileName);
    return true;
}

void RoraziTalkMainScreen::playVoice(const std::string& fileName)
{
    const std::string path = RoraziAssets::voice(fileName);
    GameManager& manager = GameManager::sharedGameManager();
    // A voice that does not exist may never report its end, and talking would stay set for good.
    if (!RoraziAssets::isPlainFileName(fileName) || !manager.isFileExist(path)) {
        log("[Error] -- File Not Found Exception %s", path.c_str());
        m_talking = false;
        return;
    }
    // Registered before playing starts, so that the start callback is not missed.
    manager.setMusicDelegate(kVoiceChannel, this);
    manager.playMusic(kVoiceChannel, path, manager.getVoiceVolume(), 0.0f);
}

// Voice events reach the figure in two pairs: started and stopped become soundStart and soundEnd,
// while into and out of sound become voiceStart and voiceEnd for the mouth.
void RoraziTalkMainScreen::soundEngineDidStarted(SoundEngine*, int channel)
{
    if (channel != kVoiceChannel) return;
    if (RoraziCharacterNode* figure = getCharacter()) figure->soundStart();
}

void RoraziTalkMainScreen::soundEngineInToSound(SoundEngine*, int channel)
{
    if (channel == kVoiceChannel) runMouthAnimation();
}

void RoraziTalkMainScreen::soundEngineOutOfSound(SoundEngine*, int channel)
{
    if (channel == kVoiceChannel) stopMouthAnimation();
}

void RoraziTalkMainScreen::soundEngineDidStoped(SoundEngine*, int channel)
{
    if (channel == kVoiceChannel) soundEnd();
}

void RoraziTalkMainScreen::runMouthAnimation()
{
    if (RoraziCharacterNode* figure = getCharacter()) figure->voiceStart();
}

void RoraziTalkMainScreen::stopMouthAnimation()
{
    if (RoraziCharacterNode* figure = getCharacter()) figure->voiceEnd();
}

void RoraziTalkMainScreen::soundEnd()
{
    log("RoraziTalkMainScreen::soundEnd() - the voice ended");
    // playVoice registers the screen anew for each voice, so the delegate is needed only while one
    // plays.
    GameManager::sharedGameManager().setMusicDelegate(kVoiceChannel, nullptr);
    if (RoraziCharacterNode* figure = getCharacter()) figure->soundEnd();
    m_talking = false;
}

// ---- busy, recovery ---------------------------------------------------------------------------------

void RoraziTalkMainScreen::userActionContronl()
{
    setTouchEnabled(false);
    setKeypadEnabled(false);
    // The header button sits in a menu node of its own, and onClickMenu tests this flag rather
    // than the screen's touch setting.
    m_busy = true;
}

// Undoes all three locks of userActionContronl; a visit effect has to end here or the screen stays
// locked. The gauge remains in view for kGaugeCloseSeconds after input is back.
void RoraziTalkMainScreen::recovery()
{
    setTouchEnabled(true);
    setKeypadEnabled(true);
    m_busy = false;
    scheduleOnce("closeFriendPoint", [this](float) { closeFriendPoint(); }, kGaugeCloseSeconds);
}

// Ends the busy time of a menu slide. Touches and keys are left alone, since onClickMenu did not
// switch them off.
void RoraziTalkMainScreen::setActionFlg() { m_busy = false; }

// ---- the menu -------------------------------------------------------------------------------------

void RoraziTalkMainScreen::creatHeaderMenu()
{
    // The button is rebuilt rather than changed, with pictures chosen by m_menuOpen, so callers
    // set that flag first.
    removeChildByTag(kTagHeaderMenu);
    const bool open = m_menuOpen;
    auto button = VNMenuItemImage::create(open ? "crono/ui/ic_head_menu_white_02.pg" : "crono/ui/ic_head_menu_white.pg",
                                          open ? "crono/ui/ic_head_menu_black_02.pg" : "crono/ui/ic_head_menu_black.pg",
                                          [this](MenuItem*) { onClickMenu(); });
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    if (button) {
        const Size visible = Director::shared().getVisibleSize();
        button->setScale(0.5f);
        button->setAnchorPoint({1, 1});
        // With a visible size of 320 × 480 the button's top right corner is at (315, 475), inside
        // the area that touchBegan leaves alone.
        button->setPosition(visible.width - 5, visible.height - 5);
        menu->addChild(button.get(), 0, kTagMenuButton);
    }
    addChild(menu.get(), 8, kTagHeaderMenu);
}

void RoraziTalkMainScreen::onClickMenu()
{
    if (m_busy) return;
    // Blocks further clicks until the sliding buttons have arrived and setActionFlg clears the
    // flag.
    m_busy = true;
    if (m_menuOpen) {
        playSesy003();
        closeMenu();
        closeFriendPoint();
    } else {
        playSesy005();
        openMenu();
        openFriendPoint();
    }
}

namespace {
// Moves a footer part and, when `removeAfter`, takes it away at the end.
void slideFooterPart(Node* part, Vec2 to, float seconds, bool removeAfter, std::function<void()> done)
{
    if (!part) {
        // done runs even when there is nothing to move; otherwise a missing footer menu would
        // leave m_busy set for good.
        if (done) done();
        return;
    }
    // A slide still under way is dropped together with its done, so the call that replaces it has
    // to bring its own.
    part->stopAllActions();
    part->runAction(Sequence::create(MoveTo::create(seconds, to), CallFunc::create([part, removeAfter, done = std::move(done)] {
        // done goes first, because removing the part can free it along with the action that holds
        // this function.
        if (done) done();
        if (removeAfter) part->removeFromParent(true);
    })));
}
} // namespace

void RoraziTalkMainScreen::openMenu()
{
    m_menuOpen = true;
    creatHeaderMenu();
    creatBottomMenu();
    Node* bar = getChildByTag(kTagFooterBar);
    // Half of the drawn height, which stands a bar anchored at its centre on the bottom edge.
    // Closing uses the negative value: a bar 100 high at scale 0.5 goes from 25 to -25, just out
    // of view.
    const float barY = bar ? bar->getContentSize().height * kFooterScale * 0.5f : 0;
    const float centreX = Director::shared().getVisibleSize().width / 2;
    slideFooterPart(bar, {centreX, barY}, kMenuOpenSeconds, false, nullptr);
    // Both slides take the same time, so only this one releases the busy flag.
    slideFooterPart(getChildByTag(kTagFooterMenu), {0, kFooterMenuOpenY}, kMenuOpenSeconds, false,
                    [this] { setActionFlg(); });
    // The timer calls closeMenu directly, so an automatic close plays no sound and does not set
    // m_busy.
    scheduleOnce("closeMenu", [this](float) { closeMenu(); }, kMenuCloseSeconds);
}

void RoraziTalkMainScreen::closeMenu()
{
    m_menuOpen = false;
    // When the button closes the menu the timer is still pending, and it would otherwise cut short
    // a menu opened soon after.
    unschedule("closeMenu");
    creatHeaderMenu();
    Node* bar = getChildByTag(kTagFooterBar);
    const float barY = bar ? -(bar->getContentSize().height * kFooterScale * 0.5f) : 0;
    const float centreX = Director::shared().getVisibleSize().width / 2;
    // Retagged so that a menu opened again while this one leaves builds a footer of its own.
    if (bar) bar->setTag(Node::kInvalidTag);
    Node* buttons = getChildByTag(kTagFooterMenu);
    if (buttons) buttons->setTag(Node::kInvalidTag);
    // With their tags gone, the two parts are reachable only through these pointers, so the slides
    // themselves have to remove them at the end.
    slideFooterPart(bar, {centreX, barY}, kMenuCloseMoveSeconds, true, nullptr);
    slideFooterPart(buttons, {0, kFooterMenuClosedY}, kMenuCloseMoveSeconds, true, [this] { setActionFlg(); });
}

// ---- leaving ----------------------------------------------------------------------------------------

void RoraziTalkMainScreen::onExit()
{
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
    GameManager& manager = GameManager::sharedGameManager();
    manager.stopMusic(kVoiceChannel, 0.0f);
    // The manager was given a plain pointer to this screen, which must not stay registered once
    // the screen is gone; leaving in the middle of a voice does not wait for soundEnd.
    manager.setMusicDelegate(kVoiceChannel, nullptr);
    manager.stopMusic(kEffectChannel, 0.0f);
    RoraziBaseScreen::onExit();
}
