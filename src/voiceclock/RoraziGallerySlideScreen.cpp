/*
 * Shows one picture at a time, changes it on a swipe and opens or closes a header on a tap.
 * touchEnded switches touch off before it starts a move, and recovery, called when the move ends,
 * switches it on again, so every path out of a swipe or tap has to reach recovery. During a change
 * two pictures exist under alternating tags, and m_pictureTag names the newer one. The header
 * closes by a tap, a swipe or its timer, all through closeHearaerMenu.
 */
#include "voiceclock/RoraziGallerySlideScreen.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Touch.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"
#include "voiceclock/RoraziBaseScreen.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <cmath>

using namespace engine;

namespace {
constexpr float kHeaderScale = 0.5f;
constexpr int kZHeader = 1;
// Measured in the bar's own units, before its scale: at 0.5 they come to 2.5 and 2 points on the
// screen.
constexpr float kBackX = 5, kBackY = 4;
constexpr float kSideMargin = 135;   // how far past an edge a picture leaves or enters
// Scheduling and unscheduling must use the same key, or the timer would outlive the header it was
// set for.
const char* const kCloseTimer = "closeHearaerMenu";

void playSound(int number) { GameManager::sharedGameManager().playSystemMusic(number); }
} // namespace

RefPtr<Scene> RoraziGallerySlideScreen::scene(int characterIndex, int pictureIndex)
{
    auto screen = create(characterIndex, pictureIndex);
    if (!screen) return nullptr;
    auto scene = Scene::create();
    scene->addChild(screen.get());
    return scene;
}

RefPtr<RoraziGallerySlideScreen> RoraziGallerySlideScreen::create(int characterIndex, int pictureIndex)
{
    return adoptIfInit(new RoraziGallerySlideScreen(), &RoraziGallerySlideScreen::init, characterIndex, pictureIndex);
}

bool RoraziGallerySlideScreen::init(int characterIndex, int pictureIndex)
{
    log("RoraziGallerySlideScreen( charaId:%d index:%d )", characterIndex, pictureIndex);
    GameDataUtil::removeUnusedCacheData();
    if (!Layer::init()) return false;
    m_characterIndex = characterIndex;
    m_pictures = RoraziUtils::getGallaryImg(characterIndex, true);
    const int count = static_cast<int>(m_pictures.size());
    // With no pictures even index 0 is out of range; the index then stays 0 over an empty list,
    // which addPicture and slide test for.
    if (pictureIndex < 0 || pictureIndex >= count) {
        log("[Error] -- gallery viewer: picture %d of %d does not exist, the first shown", pictureIndex, count);
        pictureIndex = 0;
    }
    m_pictureIndex = pictureIndex;
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    addPicture(Director::shared().getVisibleSize().width / 2, m_pictureTag);
    return true;
}

// Uses m_pictureIndex, so callers set the index first. The returned pointer is not an owning one:
// the node is held as a child of this screen.
Node* RoraziGallerySlideScreen::addPicture(float x, int tag)
{
    const std::string path = m_pictures.empty() ? std::string() : m_pictures[static_cast<std::size_t>(m_pictureIndex)];
    RefPtr<VNSprite> picture = path.empty() ? nullptr : VNSprite::create(path);
    if (!picture) {
        if (!path.empty()) log("[Error] -- gallery picture missing: %s, an empty picture shown", path.c_str());
        // An empty sprite still carries the tag and can run actions, so slide has a node to move
        // and its closing call to recovery takes place.
        picture = VNSprite::create();
    }
    picture->setScale(kPictureScale);
    picture->setPosition(x, Director::shared().getVisibleSize().height / 2);
    addChild(picture.get(), 0, tag);
    return picture.get();
}

// ---- touches ------------------------------------------------------------------------------------

bool RoraziGallerySlideScreen::touchBegan(Touch* touch)
{
    // Kept for touchEnded, which judges the gesture only by its start and end points.
    m_touchStart = touch->getLocation();
    return true;
}

void RoraziGallerySlideScreen::touchEnded(Touch* touch)
{
    const Vec2 end = touch->getLocation();
    const float dx = end.x - m_touchStart.x;
    const float dy = end.y - m_touchStart.y;
    // Sideways travel alone decides a swipe, whatever the vertical travel. A movement too short
    // for a swipe but too long for a tap does nothing and leaves touch on.
    if (dx > kSwipePoints || dx < -kSwipePoints) {
        setTouchEnabled(false);
        if (m_headerOpen) closeHearaerMenu();
        playSound(6);
        // A finger moving right brings the picture before, one moving left the picture after.
        if (dx > 0) backSlide();
        else forwardSlide();
    } else if (std::fabs(dx) < kTapPoints && std::fabs(dy) < kTapPoints) {
        setTouchEnabled(false);
        if (m_headerOpen) {
            playSound(3);
            closeHearaerMenu();
        } else {
            playSound(5);
            openHearaerMenu();
        }
    }
}

void RoraziGallerySlideScreen::recovery() { setTouchEnabled(true); }

// ---- changing the picture -----------------------------------------------------------------------

void RoraziGallerySlideScreen::backSlide()
{
    const float width = Director::shared().getVisibleSize().width;
    slide(-1, width + kSideMargin, -(width / 2), "RoraziGallerySlideScreen::backSlide");
}

void RoraziGallerySlideScreen::forwardSlide()
{
    const float width = Director::shared().getVisibleSize().width;
    // On a screen 320 wide the old picture leaves to -135 while the next comes in from 455 to the
    // middle at 160.
    slide(+1, -kSideMargin, width + kSideMargin, "RoraziGallerySlideScreen::forwardSlide");
}

void RoraziGallerySlideScreen::slide(int step, float leaveX, float enterX, const char* name)
{
    log("%s", name);
    // The two tags take turns. The old picture keeps its tag until it has left, so a child under
    // the other tag means that a change is still running.
    const int nextTag = m_pictureTag == kTagPictureA ? kTagPictureB : kTagPictureA;
    // The change before has not finished: nothing changes, not even the index.
    if (getChildByTag(nextTag) || m_pictures.empty()) {
        // touchEnded has already switched touch off and no move will follow to restore it.
        recovery();
        return;
    }
    const int count = static_cast<int>(m_pictures.size());
    // Adding count keeps the sum from going negative: with 5 pictures, back from 0 gives (0 - 1 +
    // 5) % 5 = 4 and forward from 4 gives 10 % 5 = 0. The check for an empty list above also keeps
    // this from dividing by zero.
    m_pictureIndex = (m_pictureIndex + step + count) % count;

    const Size visible = Director::shared().getVisibleSize();
    // The old picture removes itself at the end of its move, which frees its tag for the next
    // change.
    if (Node* old = getChildByTag(m_pictureTag))
        old->runAction(Sequence::create(MoveTo::create(kMoveSeconds, Vec2(leaveX, visible.height / 2)),
                                        CallFuncN::create([](Node* node) { node->removeFromParent(); })));
    Node* next = addPicture(enterX, nextTag);
    // Changed only after the old picture was looked up by its tag above.
    m_pictureTag = nextTag;
    // Both moves take the same time; touch comes back when the new picture reaches the middle.
    next->runAction(Sequence::create(MoveTo::create(kMoveSeconds, Vec2(visible.width / 2, visible.height / 2)),
                                     CallFunc::create([this] { recovery(); })));
}

// ---- the header ---------------------------------------------------------------------------------

float RoraziGallerySlideScreen::headerHeight() const
{
    Node* bar = getChildByTag(kTagHeader);
    // The content size does not include the scale, so it is applied here; a bar 100 high takes up
    // 50.
    return bar ? bar->getContentSize().height * kHeaderScale : 0;
}

void RoraziGallerySlideScreen::openHearaerMenu()
{
    m_headerOpen = true;
    // Clears a header still under this tag. One that is sliding out has given the tag up and
    // finishes its move.
    removeChildByTag(kTagHeader);
    RefPtr<VNSprite> bar = VNSprite::create("crono/ui/head_bar_wood_black.pg");
    if (!bar) {
        log("[Error] -- gallery viewer: crono/ui/head_bar_wood_black.pg missing, an empty header shown");
        bar = VNSprite::create();
    }
    const Size visible = Director::shared().getVisibleSize();
    const Size barSize = bar->getContentSize();
    if (RefPtr<VNSprite> title = VNSprite::create("crono/ui/head_bar_gallery.pg")) {
        title->setPosition(barSize.width / 2, barSize.height / 2);
        bar->addChild(title.get());
    }
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    if (auto back = VNMenuItemImage::create("crono/ui/btn_rorazi_back_bl.pg", "crono/ui/btn_rorazi_back_pressed.pg",
                                            [this](MenuItem* button) { onClickBack(button); })) {
        back->setAnchorPoint({0, 0});
        back->setPosition(kBackX, kBackY);
        menu->addChild(back.get(), 0, kTagBackButton);
    }
    bar->addChild(menu.get());
    bar->setScale(kHeaderScale);
    addChild(bar.get(), kZHeader, kTagHeader);
    // headerHeight finds the bar by its tag, so this works only after addChild. For a height of 50
    // the centre moves from 25 above the top edge to 25 below it.
    const float half = headerHeight() / 2;
    bar->setPosition(visible.width / 2, visible.height + half);
    bar->runAction(Sequence::create(MoveTo::create(kMoveSeconds, Vec2(visible.width / 2, visible.height - half)),
                                    CallFunc::create([this] { recovery(); })));
    // Closes a header that is left alone; closing it by hand cancels the timer.
    scheduleOnce(kCloseTimer, [this](float) { closeHearaerMenu(); }, kHeaderOpenSeconds);
}

void RoraziGallerySlideScreen::closeHearaerMenu()
{
    log("RoraziGallerySlideScreen::closeHearaerMenu");
    // Without this the timer of a header closed by hand could shut one opened later.
    unschedule(kCloseTimer);
    m_headerOpen = false;
    if (Node* bar = getChildByTag(kTagHeader)) {
        bar->setTag(0);   // a header opened during the move is a new one
        const Size visible = Director::shared().getVisibleSize();
        // Worked out from the bar itself, because headerHeight would no longer find it now that
        // its tag has changed.
        const float half = bar->getContentSize().height * kHeaderScale / 2;
        // Stopping an unfinished opening move also drops its call to recovery, so the closing move
        // makes that call itself.
        bar->stopAllActions();
        bar->runAction(Sequence::create(MoveTo::create(kMoveSeconds, Vec2(visible.width / 2, visible.height + half)),
                                        CallFuncN::create([this](Node* node) {
                                            recovery();
                                            node->removeFromParent();
                                        })));
    }
    log("RoraziGallerySlideScreen::closeHearaerMenu");
}

void RoraziGallerySlideScreen::onClickBack(MenuItem* button)
{
    // Stops the header's timer as well, so that it does not start a closing move while the screen
    // fades out.
    unscheduleAllCallbacks();
    setKeypadEnabled(false);
    // A second press would otherwise start another scene change.
    button->setEnabled(false);
    playSound(3);
    // The character index leads back to the grid of the same character.
    if (RefPtr<Scene> grid = RoraziBaseScreen::makeScene(RoraziBaseScreen::kKindGallery, m_characterIndex))
        Director::shared().replaceScene(TransitionFade::create(kBackSeconds, grid.get(), Color3B::white()).get());
}
