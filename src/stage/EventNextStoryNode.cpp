/*
 * Builds a title card from a story's data row, shows it with a fade and music, and closes it once.
 * show() starts both the fade and a tagged wait; the end of the wait or a finished touch calls
 * dismiss(), which cancels the wait, stops the music, tells the delegate and fades out. The last
 * step of that fade calls endDismissAnimation(), which takes the card off the stage. m_dismissing
 * is shared by both ways of closing and is never cleared after init, so a card serves for one
 * showing.
 */
#include "stage/EventNextStoryNode.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "stage/OverlayNode.hpp"
#include "ui/VNSprite.hpp"

engine::RefPtr<EventNextStoryNode> EventNextStoryNode::createWithStoryId(int id)
{
    return engine::adoptIfInit(new EventNextStoryNode(), &EventNextStoryNode::initWithStoryId, id);
}

std::string EventNextStoryNode::titleText(const engine::Value& row)
{
    return row.get("ストーリー名").asString() + " " + row.get("サブタイトル").asString();
}

bool EventNextStoryNode::initWithStoryId(int id)
{
    // The row is looked up before the base init, so an unknown id fails before anything is built.
    // A missing picture or title label further down is not fatal.
    const engine::Value* row = GameDataUtil::getStoryData(id);
    if (!row) {
        engine::log("[Error] -- story %d has no row in ストーリー, no title card", id);
        return false;
    }
    if (!Layer::init()) return false;
    m_dismissing = false;
    m_storyId = id;
    const engine::Size size = engine::Director::shared().getVisibleSize();
    const engine::Vec2 middle(size.width / 2, size.height / 2);
    setContentSize(size);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(middle);

    if (auto picture = VNSprite::create(kPicture)) {
        picture->setPosition(middle);
        addChild(picture.get(), 0, kTagPicture);
    } else {
        engine::log("[Error] -- title card picture missing: %s, the title stands alone", kPicture);
    }
    if (auto title = engine::LabelBMFont::create(titleText(*row), "testFont.fnt")) {
        title->setScale(kTitleScale);
        title->setAnchorPoint({0.5f, 0.5f});
        title->setColor(engine::Color3B(0, 0, 0));
        title->setPosition(middle);
        addChild(title.get(), 1, kTagTitle);
    }
    addParticle("particle/ef_chapter_bg/ef_chapter_bg_01.plist", {309, -18}, 1);
    addParticle("particle/ef_chapter_bg/ef_chapter_bg_02.plist", {154, -21}, 1);
    return true;
}

void EventNextStoryNode::addParticle(const std::string& path, const engine::Vec2& point, float scale)
{
    // The system logs why when the description is missing; the card goes on without it.
    auto particles = engine::ParticleSystem::create(path);
    if (!particles) return;
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(point);
    particles->setScale(scale);
    addChild(particles.get(), 2);
}

void EventNextStoryNode::show()
{
    // m_opacity starts at 255, so the card is made transparent first; otherwise it could be seen
    // at full strength before the fade begins.
    setOpacity(0);
    runAction(engine::FadeIn::create(kFadeSeconds));
    claimTouches(*this, kTouchPriority);
    GameManager::sharedGameManager().playBackgroundMusic(kMusic);
    auto wait = engine::Sequence::create(engine::DelayTime::create(kShowSeconds),
                                         engine::CallFunc::create([this] { dismiss(); }));
    // The tag lets dismiss() find and cancel this wait when a tap comes before the 5 seconds are
    // over.
    wait->setTag(kTagShowing);
    runAction(wait);
}

void EventNextStoryNode::dismiss()
{
    if (m_dismissing) return;
    // The delegate may release its card during the callback, yet the fade still has to be started
    // on this object afterwards.
    engine::RefPtr<EventNextStoryNode> keepAlive(this);
    // Set before the delegate is called, so a delegate that calls dismiss() again returns at once
    // instead of starting a second fade.
    m_dismissing = true;
    stopActionByTag(kTagShowing);
    GameManager::sharedGameManager().stopBackgroundMusic();
    if (m_delegate) m_delegate->eventNextStoryDidFinished(this);
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                       engine::CallFunc::create([this] { endDismissAnimation(); })));
}

void EventNextStoryNode::endDismissAnimation()
{
    // This runs from the card's own action, and leaving the parent may drop the last reference.
    engine::RefPtr<EventNextStoryNode> keepAlive(this);
    setTouchEnabled(false);
    removeFromParent();
}

// The fades reach the picture and title through this override. The value replaces each child's own
// opacity rather than scaling it, and children without colour support are skipped.
void EventNextStoryNode::setOpacity(std::uint8_t opacity)
{
    m_opacity = opacity;
    for (const auto& child : getChildren())
        if (child->supportsColorOpacity()) child->setOpacity(opacity);
}

bool EventNextStoryNode::touchBegan(engine::Touch* touch)
{
    (void)touch;
    return true;
}

void EventNextStoryNode::touchEnded(engine::Touch* touch)
{
    (void)touch;
    if (!m_dismissing) dismiss();
}
