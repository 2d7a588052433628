// RoraziTalkMainScreen: the clock (six pictures of the sheet "crono/clock/sorane.plist", redrawn
// every second) and the day and night backgrounds, which cross-fade at 06:00 and 18:00.
#include "voiceclock/RoraziTalkMainScreen.hpp"

#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/SpriteFrameCache.hpp"
#include "engine/scene/Director.hpp"
#include "ui/VNSprite.hpp"
#include "voiceclock/RoraziAssets.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <cstdio>

using namespace engine;

namespace {
// The sheet's pictures are drawn at 0.375 of their size, so widths read from the sheet must take
// the same factor before they are used as screen distances.
constexpr float kClockScale = 0.375f;
constexpr float kClockLeft = 5, kClockTop = 5;
constexpr int kZClock = 9;
constexpr float kBackgroundScale = 0.375f;
// Both backgrounds lie below the rest, the night one above the day one. At dusk the night picture
// fades in on top; at dawn the day picture appears from beneath as the night one fades out.
constexpr int kZDay = -2, kZNight = -1;

std::string digitFrame(int digit)
{
    char name[32];
    std::snprintf(name, sizeof name, "clock_%d.png", digit);
    return name;
}

// The unscaled width of a frame of the sheet, 0 when it is missing.
float frameWidth(const std::string& name)
{
    // A missing frame measures 0, which puts the picture placed by it at the left margin instead
    // of failing.
    SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(name);
    return frame ? frame->getOriginalSize().width : 0;
}
} // namespace

void RoraziTalkMainScreen::replaceClockPicture(int tag, const std::string& frameName, float x)
{
    // Removing first keeps one picture per tag across redraws. When the new frame is missing, the
    // tag stays empty rather than showing an outdated digit.
    removeChildByTag(tag);
    SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(frameName);
    if (!frame) return;   // the sheet's load logged why
    auto sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setScale(kClockScale);
    // With the top left corner as anchor, x is the picture's left edge and the height minus 5 is
    // its top edge.
    sprite->setAnchorPoint({0, 1});
    sprite->setPosition(x, Director::shared().getVisibleSize().height - kClockTop);
    addChild(sprite.get(), kZClock, tag);
}

void RoraziTalkMainScreen::setClock()
{
    // The background is checked on every clock redraw, so the change between day and night needs
    // no timer of its own.
    setBackgroundImage();
    // All four digits come from this one reading, so a redraw at the turn of an hour cannot mix 09
    // with 00.
    const LocalTime now = Clock::shared().localNow();
    // Place p is at 5 + W × 0.375 × p, W the unscaled width of a picture of that row.
    auto place = [](float width, int p) { return kClockLeft + width * kClockScale * static_cast<float>(p); };
    // The colon does not change, so it is built once and sought again only while its tag is empty.
    if (!getChildByTag(kTagClockColon)) replaceClockPicture(kTagClockColon, "clock_col.png", place(frameWidth("clock_col.png"), 2));

    const std::string hourTens = digitFrame(now.hour / 10);
    const std::string minuteTens = digitFrame(now.minute / 10);
    const std::string minuteOnes = digitFrame(now.minute % 10);
    char sign[32];
    // The number is padded to four digits: 7 gives "koku_0007.png".
    std::snprintf(sign, sizeof sign, "koku_%04d.png", RoraziUtils::getZodiac());
    replaceClockPicture(kTagClockHourTens, hourTens, place(frameWidth(hourTens), 0));
    // The ones digit is placed by the width of the tens picture to its left. With a width of 100
    // it starts at 5 + 100 × 0.375 = 42.5.
    replaceClockPicture(kTagClockHourOnes, digitFrame(now.hour % 10), place(frameWidth(hourTens), 1));
    replaceClockPicture(kTagClockMinuteTens, minuteTens, place(frameWidth(minuteTens), 3));
    replaceClockPicture(kTagClockMinuteOnes, minuteOnes, place(frameWidth(minuteOnes), 4));
    // Place 5 stays empty as a gap before the sign; with a width of 100 the sign starts at 5 +
    // 37.5 × 6 = 230.
    replaceClockPicture(kTagClockSign, sign, place(frameWidth(minuteOnes), 6));
}

void RoraziTalkMainScreen::setBackgroundImage()
{
    const bool day = RoraziUtils::isBackgroundDayTimeImage();
    // Nothing happens while the right picture is up. The flag starts as false, so a first call by
    // day also returns here.
    if (day == !m_nightShown) return;
    // The flag changes before the picture loads, so a missing picture is logged once per switch
    // and not on each redraw.
    m_nightShown = !day;
    const std::string path = RoraziAssets::background(day ? RoraziUtils::getBackGroundDaytime(m_characterIndex)
                                                          : RoraziUtils::getBackGroundNight(m_characterIndex));
    if (day) setBackgroundImageWithPath(path);
    else setBackgroundImageWithPath2(path);
}

namespace {
// Puts the picture in under `tag` and fades it in over the one under `oldTag` (if any), which
// fades out and leaves.
void crossFadeTo(Node& screen, const std::string& path, int tag, int z, int oldTag, float seconds)
{
    screen.removeChildByTag(tag);
    if (Node* old = screen.getChildByTag(oldTag)) {
        // Without its tag the leaving picture can no longer be found, so a further switch during
        // the fade neither removes nor restarts it.
        old->setTag(Node::kInvalidTag);
        // This ends a fade-in that may still be running, which would otherwise fight the fade-out
        // over the opacity.
        old->stopAllActions();
        old->runAction(Sequence::create(FadeOut::create(seconds), CallFunc::create([old] { old->removeFromParent(true); })));
    }
    RefPtr<VNSprite> picture = VNSprite::create(path);
    if (!picture) {
        log("[Error] -- File Not Found Exception %s", path.c_str());
        return;
    }
    const Size visible = Director::shared().getVisibleSize();
    picture->setScale(kBackgroundScale);
    picture->setPosition(visible.width / 2, visible.height / 2);
    // Starting invisible avoids a flash of the full picture before the fade's first step.
    picture->setOpacity(0);
    screen.addChild(picture.get(), z, tag);
    picture->runAction(FadeIn::create(seconds));
}
} // namespace

void RoraziTalkMainScreen::setBackgroundImageWithPath(const std::string& path)
{
    crossFadeTo(*this, path, kTagDayBackground, kZDay, kTagSecondBackground, kBackgroundFadeSeconds);
}

void RoraziTalkMainScreen::setBackgroundImageWithPath2(const std::string& path)
{
    crossFadeTo(*this, path, kTagSecondBackground, kZNight, kTagDayBackground, kBackgroundFadeSeconds);
}
