/*
 * Shows one picture of an album list at a time with its caption, paged by hand or as a timed
 * slideshow. nextAlbum and prevAlbum move m_albumIndex and call changeStillNumber, which swaps
 * picture and caption. In a slideshow that method also starts a pan or a timer that leads back to
 * nextAlbum, so the chain keeps itself going; by hand it plays a voice instead. The scroll
 * callbacks and update together tell a tap from a drag, and a tap shows or hides the navigation.
 */
#include "shell/OmakeStillPlayScene.hpp"

#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/Easing.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "shell/AlbumVoices.hpp"
#include "shell/OmakeStillLabel.hpp"
#include "stage/EventStillNode.hpp"
#include "story/script/StringUtil.hpp"

#include <cstdio>
#include <optional>

namespace {
constexpr int kStillTransition = kAnimationSpriteTypeFade;
} // namespace

engine::RefPtr<engine::Scene> OmakeStillPlayScene::sceneWithAlbumList(const engine::Value& list, int startIndex,
                                                                      float interval)
{
    return engine::Scene::createWith(create(list, startIndex, interval).get());
}

engine::RefPtr<OmakeStillPlayScene> OmakeStillPlayScene::create(const engine::Value& list, int startIndex,
                                                                float interval)
{
    return engine::adoptIfInit(new OmakeStillPlayScene(), &OmakeStillPlayScene::initWithAlbumList, list, startIndex,
                               interval);
}

bool OmakeStillPlayScene::initWithAlbumList(const engine::Value& list, int startIndex, float interval)
{
    engine::log("OmakeStillPlayScene::init() - START");
    // Tested before anything is built; the wrap-around in nextAlbum and prevAlbum also divides by
    // the list's size and relies on it not being 0.
    if (list.size() == 0) {
        // Nothing to show: entry 0 of an empty list does not exist.
        engine::log("[Error] -- OmakeStillPlayScene: the picture list is empty, no viewer opens");
        return false;
    }
    if (!NavigationScene::init()) return false;
    m_slideshowMode = interval > 0;
    m_slideInterval = m_slideshowMode ? interval : 0;
    // A start outside the list falls back to the first picture: with 5 entries, both -1 and 5 give
    // 0.
    m_albumIndex = startIndex >= 0 && static_cast<std::size_t>(startIndex) < list.size() ? startIndex : 0;
    m_albumList = list;

    const engine::Size visible = engine::Director::shared().getVisibleSize();
    auto scroll = SelectiveScroll::create();
    if (!scroll) return false;
    scroll->setBoundingEffectKind(BoundingEffectClamp);
    scroll->clipToBounds(false);
    scroll->setScrollBarVisible(false);
    scroll->setContentSize(visible);
    scroll->ignoreAnchorPointForPosition(false);
    scroll->setAnchorPoint({0.5f, 0.5f});
    scroll->setPosition(visible.width / 2, visible.height / 2);
    scroll->setDelegate(this);
    addChild(scroll.get(), 0, kTagScroll);

    // Needs the scroll added above, which it fetches by tag and uses without a null test.
    changeStillNumber();
    m_navigationHidden = true;
    // A slideshow moves the layer itself, so dragging is turned off and no arrows are made. By
    // hand, arrows appear only when there is a second picture to go to.
    if (m_slideshowMode) scroll->enableToScroll(false);
    else if (m_albumList.size() > 1) setArrow([this] { prevAlbum(); }, [this] { nextAlbum(); });
    // Runs after caption and arrows were made, so that they start hidden, at once and without a
    // fade.
    changeNavigation(false);
    // Drives update, whose frame count the tap test depends on.
    scheduleUpdate();
    engine::log("OmakeStillPlayScene::init() - END");
    return true;
}

SelectiveScroll* OmakeStillPlayScene::getScroll() const
{
    return dynamic_cast<SelectiveScroll*>(getChildByTag(kTagScroll));
}

void OmakeStillPlayScene::changeStillNumber()
{
    SelectiveScroll* scroll = getScroll();
    engine::Node* layer = scroll->getScrollLayer();
    // Looked up before the new picture is added under the same tag, so what is found here is an
    // outgoing one.
    if (auto* previous = dynamic_cast<AnimationSprite*>(layer->getChildByTag(kTagStill)))
        previous->dismissWithReoder(kStillTransition);

    const engine::Value& entry = m_albumList.at(static_cast<std::size_t>(m_albumIndex));
    const std::string& numberText = entry.get("スチル").asString();
    // Text that is no integer becomes -1. No picture or voice follows, but the caption is still
    // made and a slideshow still moves on.
    const int number = StringUtil::isIntegerString(numberText) ? StringUtil::intValue(numberText) : -1;
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    engine::Size size = visible;
    auto still = number >= 0 ? EventStillNode::createWithStillId(number) : nullptr;   // a missing one is logged
    if (number < 0) engine::log("[Error] -- OmakeStillPlayScene: \"%s\" is no still number", numberText.c_str());
    if (still && still->getSprite()) {
        engine::Sprite* sprite = still->getSprite();
        // The size as drawn: a sprite 1200 wide at scale 0.5 counts as 600. The scroll range and
        // the pan both work from it.
        size = engine::Size(sprite->getContentSize().width * sprite->getScale(),
                            sprite->getContentSize().height * sprite->getScale());
        scroll->setScrollSize(size);
        sprite->setPosition(0, size.height);
        still->setPictureId(number);
        layer->addChild(still.get(), 0, kTagStill);
        still->show(kStillTransition);
    } else {
        scroll->setScrollSize(size);
    }

    // Built anew for each picture, because the plate is fitted to the name.
    removeChildByTag(kTagCaption);
    if (auto caption = OmakeStillLabel::create("「" + entry.get("名前").asString() + "」")) {
        caption->setAnchorPoint({0, 0});
        caption->ignoreAnchorPointForPosition(false);
        caption->setPosition(0, kCaptionBottom);
        // Takes over the current state, so a change of picture does not bring back a hidden
        // caption.
        caption->setOpacity(m_navigationHidden ? 0 : 255);
        addChild(caption.get(), kZCaption, kTagCaption);
    }

    if (!m_slideshowMode) {
        scroll->scrollToTop();
        if (number >= 0) playVoice(number);
        return;
    }
    // The layer outlives the picture, and a pan left on it would move the new one and start the
    // timer early.
    layer->stopActionByTag(kTagPan);
    scroll->scrollToPoint({0, 0});
    std::optional<engine::Vec2> target;
    // The pan ends where the far edge meets the screen's: 600 wide on a 480 wide screen moves to x
    // -120. Width is tested first, so a picture larger both ways pans sideways only.
    if (size.width > visible.width) target = engine::Vec2(-(size.width - visible.width), 0);
    else if (size.height > visible.height) target = engine::Vec2(0, -(size.height - visible.height));
    if (!target) {
        engine::log("set next timer");
        startSlideTimer();
        return;
    }
    engine::log("set move next timer");
    // The interval begins after the pan, so such a picture stays for delay, pan and interval
    // together.
    auto pan = engine::Sequence::create(engine::DelayTime::create(kPanDelaySeconds),
                                        engine::EaseInOut::create(engine::MoveTo::create(kPanSeconds, *target).get(), 1),
                                        engine::CallFunc::create([this] { startSlideTimer(); }));
    pan->setTag(kTagPan);
    layer->runAction(pan.get());
}

int OmakeStillPlayScene::voiceNumberFor(int stillNumber)
{
    // Draws a new random value on each call, so the same still may get a different voice next
    // time.
    return albumVoiceNumber(stillNumber, engine::Random::shared().next32());
}

void OmakeStillPlayScene::playVoice(int stillNumber)
{
    const int voice = voiceNumberFor(stillNumber);
    if (voice == kInvalidAlbumVoiceNumber) return;
    char path[32];
    // Padded to seven digits: voice 12345 gives "voice/0012345.sg".
    std::snprintf(path, sizeof path, "voice/%07d.sg", voice);
    GameManager& manager = GameManager::sharedGameManager();
    if (!manager.isFileExist(path)) {
        engine::log("[Error] -- Voice Get From File Failed %s", path);
        return;
    }
    // Reached only when the new file exists; until then an earlier voice is left playing.
    if (manager.isMusicPlaying(kVoiceChannel)) manager.stopMusic(kVoiceChannel, 0);
    manager.playMusic(kVoiceChannel, path, manager.getVoiceVolume(), 0);
}

void OmakeStillPlayScene::startSlideTimer()
{
    // Keeps a single timer pending; two would advance the show twice.
    stopActionByTag(kTagSlideTimer);
    auto wait = engine::Sequence::create(engine::DelayTime::create(m_slideInterval),
                                         engine::CallFunc::create([this] { nextAlbum(); }));
    wait->setTag(kTagSlideTimer);
    runAction(wait.get());
}

void OmakeStillPlayScene::nextAlbum()
{
    const int count = static_cast<int>(m_albumList.size());
    // Wraps at the end: with 3 pictures, 2 goes to 0. A single picture is simply shown again.
    m_albumIndex = (m_albumIndex + 1) % count;
    changeStillNumber();
}

void OmakeStillPlayScene::prevAlbum()
{
    const int count = static_cast<int>(m_albumList.size());
    // Adding count keeps the left side from going negative, as -1 % 3 is -1 in C++. With 3
    // pictures, 0 gives 2 % 3, the last one.
    m_albumIndex = (m_albumIndex + count - 1) % count;
    changeStillNumber();
}

void OmakeStillPlayScene::changeNavigation(bool animated)
{
    const std::uint8_t opacity = m_navigationHidden ? 0 : 255;
    for (int tag : {static_cast<int>(kTagArrowMenu), static_cast<int>(kTagBackMenu), static_cast<int>(kTagCaption)}) {
        engine::Node* node = getChildByTag(tag);
        if (!node) continue;
        // Ends a fade still running, which would otherwise work against the new opacity.
        node->stopAllActions();
        if (animated) node->runAction(engine::FadeTo::create(kNavigationFadeSeconds, opacity).get());
        else node->setOpacity(opacity);
    }
}

void OmakeStillPlayScene::scrollWillBegan(SelectiveScroll* sender)
{
    (void)sender;
    m_scrollingNow = true;
}

void OmakeStillPlayScene::scrollWillEnd(SelectiveScroll* sender)
{
    (void)sender;
    // Judged by frames held, not by distance, so a quick drag counts as a tap as well.
    if (m_scrollFrames <= kMaxTapFrames) {
        m_navigationHidden = !m_navigationHidden;
        changeNavigation(true);
    }
    m_scrollingNow = false;
    // Reset so that the next touch counts from 0.
    m_scrollFrames = 0;
}

void OmakeStillPlayScene::update(float deltaSeconds)
{
    (void)deltaSeconds;
    if (m_scrollingNow) ++m_scrollFrames;
}

void OmakeStillPlayScene::onExit()
{
    GameManager& manager = GameManager::sharedGameManager();
    // A voice would otherwise go on after the viewer has left the screen.
    if (manager.isMusicPlaying(kVoiceChannel)) manager.stopMusic(kVoiceChannel, 0);
    NavigationScene::onExit();
}
