// RoraziTalkMainScreen: the friendship gauge and the visit effects. A visit that changes the
// friendship plays the rise or fall effect (15 pictures of 0.08 s), then the gauge's fill moves
// one hundredth per frame from the stored value to the new one; only then do touch and the
// hardware keys come back (recovery).
#include "voiceclock/RoraziTalkMainScreen.hpp"

#include "data/GameManager.hpp"
#include "engine/actions/Animate.hpp"
#include "engine/actions/Animation.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/NineSliceSprite.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteFrame.hpp"
#include "engine/scene/Director.hpp"
#include "ui/VNSprite.hpp"
#include "ui/VNTexture2D.hpp"
#include "voiceclock/RoraziAssets.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {
constexpr float kGaugeScale = 0.375f;
constexpr float kGaugeHeightShare = 0.55f;
constexpr int kZGauge = 7, kZFill = 1, kZMarks = 2, kZEffect = 8;
constexpr float kGaugeMoveSeconds = 0.1f;
// These are measures in the frame's own unscaled units, because the fill is a child of the frame
// and takes its 0.375 scale from it. A full fill reaches from 173 to 693.
constexpr float kFillWidth = 30, kFillLeft = 16, kFillBottom = 173, kFillFullHeight = 520;
constexpr int kEffectChannel = 3;

// The value as the gauge shows it: rounded to two decimals through the text "%1.2f".
float roundedToHundredths(float value)
{
    // Going through text after each step drops the float error that repeated additions of 0.01
    // would otherwise build up.
    char text[32];
    std::snprintf(text, sizeof text, "%1.2f", static_cast<double>(value));
    return std::strtof(text, nullptr);
}
} // namespace

float RoraziTalkMainScreen::fillHeightFor(float friendPoint)
{
    // Written as a negated test so that NaN, like zero and negative values, gives no fill.
    if (!(friendPoint > 0)) return 0;
    // The scale has a bend at 2: each point below it fills a quarter of the gauge, each point
    // above it an eighth. So 1 gives 130, 2 gives 260, 4 gives 2 + 1 = 3 levels or 390, and 6
    // gives the full 520.
    const float levels = friendPoint < 2 ? friendPoint : 2 + (friendPoint - 2) * 0.5f;
    return levels * 0.25f * kFillFullHeight;
}

void RoraziTalkMainScreen::creatFriendPoint()
{
    // Fill and marks are children of the frame, so removing it clears the whole old gauge before a
    // rebuild.
    removeChildByTag(kTagGaugeFrame);
    RefPtr<VNSprite> frame = VNSprite::create("crono/ui/friend_point_bg.pg");
    if (!frame) {
        log("[Error] -- File Not Found Exception crono/ui/friend_point_bg.pg");
        return;
    }
    const Size visible = Director::shared().getVisibleSize();
    frame->setScale(kGaugeScale);
    // The centre is half the scaled width from the edge, so the frame touches the left side of the
    // screen. openFriendPoint slides back to this same x.
    frame->setPosition(frame->getContentSize().width * kGaugeScale / 2, visible.height * kGaugeHeightShare);
    addChild(frame.get(), kZGauge, kTagGaugeFrame);
    m_gaugeShown = true;
    // buildFill finds the frame by its tag, so the frame must already have been added. At this
    // point the fill shows the stored friendship, before the visit's change is animated.
    buildFill(RoraziUtils::getFriendPoint(m_characterIndex), 10);
    if (RefPtr<VNSprite> marks = VNSprite::create("crono/ui/friend_point_memori.pg")) {
        const Size size = frame->getContentSize();
        marks->setPosition(size.width / 2, size.height / 2);
        frame->addChild(marks.get(), kZMarks);
    }
    // The timer's name is its handle: openFriendPoint cancels it to restart the five seconds, and
    // runVisitEffect cancels it to keep the gauge open during the effect.
    scheduleOnce("closeFriendPoint", [this](float) { closeFriendPoint(); }, kGaugeCloseSeconds);
}

void RoraziTalkMainScreen::buildFill(float friendPoint, float insetHeight)
{
    Node* frame = getChildByTag(kTagGaugeFrame);
    if (!frame) return;
    // The old fill goes before the height is tested, so a value that has dropped to zero leaves an
    // empty gauge.
    frame->removeChildByTag(kTagGaugeFill);
    const float height = fillHeightFor(friendPoint);
    if (height <= 0) return;
    RefPtr<Texture2D> picture = VNTexture2D::create("crono/ui/friend_point_on.pg");
    if (!picture) {
        log("[Error] -- File Not Found Exception crono/ui/friend_point_on.pg");
        return;
    }
    const Rect whole(Vec2(), picture->getContentSize());
    auto fill = NineSliceSprite::createWithTexture(picture.get(), whole, Rect(2, 2, 30, insetHeight));
    if (!fill) return;
    fill->setPreferredSize(Size(kFillWidth, height));
    // The centre rises by half the height, which keeps the lower edge at 173 while the fill grows
    // upwards. For friendship 2 the height is 260 and the centre is at (31, 303).
    fill->setPosition(kFillLeft + kFillWidth / 2, kFillBottom + height / 2);
    frame->addChild(fill.get(), kZFill, kTagGaugeFill);
}

void RoraziTalkMainScreen::closeFriendPoint()
{
    // Closing a closed gauge does nothing, so a late timer cannot start a second slide.
    if (!m_gaugeShown) return;
    Node* frame = getChildByTag(kTagGaugeFrame);
    if (!frame) return;
    m_gaugeShown = false;
    const float width = frame->getContentSize().width * kGaugeScale;
    // A slide still under way is stopped so that two moves do not pull at the frame. The target is
    // an absolute position, so a slide begun halfway still ends exactly outside the left edge.
    frame->stopAllActions();
    frame->runAction(MoveTo::create(kGaugeMoveSeconds, {-(width / 2), frame->getPositionY()}));
}

void RoraziTalkMainScreen::openFriendPoint()
{
    Node* frame = getChildByTag(kTagGaugeFrame);
    // An open gauge does not move; its pending close is only cancelled, so that the count below
    // starts again from five seconds.
    if (m_gaugeShown) {
        unschedule("closeFriendPoint");
    } else if (frame) {
        m_gaugeShown = true;
        const float width = frame->getContentSize().width * kGaugeScale;
        frame->stopAllActions();
        frame->runAction(MoveTo::create(kGaugeMoveSeconds, {width / 2, frame->getPositionY()}));
    }
    scheduleOnce("closeFriendPoint", [this](float) { closeFriendPoint(); }, kGaugeCloseSeconds);
}

void RoraziTalkMainScreen::updateFriendPoint()
{
    // The value on screen is read before the call that yields the new one, which gives the
    // animation its starting point.
    m_shownFriendPoint = RoraziUtils::getFriendPoint(m_characterIndex);
    m_targetFriendPoint = RoraziUtils::updateFriendPoint(m_characterIndex);
    RoraziUtils::setLastLoginDate(m_characterIndex);
    // One step per hundredth, counted rounded: 5.85 → 6.0 is 14.99996 hundredths in floats.
    m_pointStepsLeft = static_cast<int>(std::lround(std::fabs(m_targetFriendPoint - m_shownFriendPoint) * 100));
    // Without a change no timer would run to its last step, so the fill is drawn and recovery
    // called here; otherwise the screen would stay busy.
    if (m_pointStepsLeft == 0) {
        m_shownFriendPoint = m_targetFriendPoint;
        buildFill(m_shownFriendPoint, 10);
        recovery();
        return;
    }
    schedule("updatePoint", [this](float) { updatePoint(); }, kPointStepSeconds);
}

void RoraziTalkMainScreen::updatePoint()
{
    if (m_pointStepsLeft <= 0) {
        unschedule("updatePoint");
        return;
    }
    --m_pointStepsLeft;
    // The direction follows from target and shown value, so rise and fall share this method.
    const float step = m_targetFriendPoint > m_shownFriendPoint ? 0.01f : -0.01f;
    // The last step lands on the target itself, whatever the sum of hundredths came to.
    m_shownFriendPoint = m_pointStepsLeft == 0 ? m_targetFriendPoint : roundedToHundredths(m_shownFriendPoint + step);
    buildFill(m_shownFriendPoint, 1);
    // recovery waits for the last step, which keeps touch off while the fill moves. The timer is
    // stopped first, so no further step follows.
    if (m_pointStepsLeft == 0) {
        unschedule("updatePoint");
        recovery();
    }
}

// ---- visit effects --------------------------------------------------------------------------------

void RoraziTalkMainScreen::friendPointUpEffect()
{
    runVisitEffect(&RoraziAssets::riseEffect, "sound/seev/SEEV002.sg", &RoraziTalkMainScreen::deletePointUpEffect);
}

void RoraziTalkMainScreen::friendPointDownEffect()
{
    runVisitEffect(&RoraziAssets::fallEffect, "sound/seev/SEEV003.sg", &RoraziTalkMainScreen::deletePointDownEffect);
}

void RoraziTalkMainScreen::runVisitEffect(std::string (*picture)(int), const char* sound,
                                          void (RoraziTalkMainScreen::*done)())
{
    // The gauge must still be open when the fill moves after the effect; recovery later starts a
    // new closing time.
    unschedule("closeFriendPoint");
    GameManager& manager = GameManager::sharedGameManager();
    manager.playMusic(kEffectChannel, sound, manager.getMusicVolume(kEffectChannel), 0.0f);

    // A missing picture keeps the one before it up, so the effect still lasts 15 × 0.08 s and
    // ends with the gauge's update.
    m_effectTextures.clear();
    m_effectPaths.clear();
    std::vector<RefPtr<SpriteFrame>> frames;
    for (int number = 1; number <= kEffectFrames; ++number) {
        const std::string path = picture(number);
        // The path is noted even if the picture is missing, so endVisitEffect goes through the
        // whole list without needing to know which ones loaded.
        m_effectPaths.push_back(path);
        RefPtr<Texture2D> texture = manager.isFileExist(path) ? VNTexture2D::create(path) : nullptr;
        if (!texture) {
            log("[Error] -- File Not Found Exception %s", path.c_str());
            // The empty entry holds the picture's slot, so the later pictures keep their timing.
            frames.push_back(nullptr);
            continue;
        }
        m_effectTextures.push_back(texture);
        frames.push_back(SpriteFrame::create(texture.get(), Rect(Vec2(), texture->getContentSize())));
    }
    // Before the first picture that exists, that one stands in; after it, the one before.
    RefPtr<SpriteFrame> standIn;
    // This pass only finds the first picture that exists; the next one fills the gaps. If 1 and 4
    // are missing, slot 1 shows picture 2 and slot 4 shows picture 3.
    for (const auto& frame : frames)
        if (frame && !standIn) standIn = frame;
    for (auto& frame : frames) {
        if (frame) standIn = frame;
        else frame = standIn;
    }

    // The first entry is still empty only when no picture exists at all. A blank sprite then
    // carries the delay, so the closing callback runs all the same after 1.2 s.
    RefPtr<Sprite> effect = frames.front() ? Sprite::createWithSpriteFrame(frames.front().get()) : Sprite::create();
    const Size visible = Director::shared().getVisibleSize();
    effect->setPosition(visible.width / 2, visible.height / 2);
    addChild(effect.get(), kZEffect);
    RefPtr<FiniteTimeAction> play;
    if (frames.front()) {
        play = Animate::create(Animation::createWithSpriteFrames(frames, kEffectFrameSeconds).get());
    } else {
        play = DelayTime::create(kEffectFrameSeconds * kEffectFrames);
    }
    Sprite* raw = effect.get();
    // The sprite leaves the screen first, then `done` releases the pictures and starts the gauge's
    // move. The visit depends on this callback to reach recovery.
    effect->runAction(Sequence::create(play.get(), CallFunc::create([this, raw, done] {
        raw->removeFromParent(true);
        (this->*done)();
    })));
}

void RoraziTalkMainScreen::endVisitEffect()
{
    GameManager& manager = GameManager::sharedGameManager();
    // The pictures are needed for one visit only, so both the cache entries and the screen's own
    // references are dropped before the gauge moves on.
    for (const std::string& path : m_effectPaths) manager.removeTextureCacheByPath(path);
    m_effectTextures.clear();
    m_effectPaths.clear();
    updateFriendPoint();
}

// Rise and fall end alike, because updateFriendPoint works out the direction itself from the old
// and new values.
void RoraziTalkMainScreen::deletePointUpEffect() { endVisitEffect(); }
void RoraziTalkMainScreen::deletePointDownEffect() { endVisitEffect(); }
