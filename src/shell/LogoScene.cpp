/*
 * Runs a start-up sequence that drives itself: logoStart() shows the next logo and gives the
 * curtain an action sequence whose last step calls logoStart() again, until m_logoIndex reaches
 * the number of logos and movieStart() takes over. The movie reports its end through the delegate
 * call, which leads to goToTitle(). A tap enters the same chain early, so the pending curtain
 * sequence has to be stopped first.
 */
#include "shell/LogoScene.hpp"

#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "shell/NavigationScene.hpp"
#include "shell/TitleScene.hpp"
#include "ui/VNSprite.hpp"

namespace {
constexpr float kLogoScale = 0.375f;
constexpr int kZLogo = 1, kZCurtain = 2, kZMovie = 3;

struct Logo {
    const char* backdrop;   // null: black
    const char* picture;
};
constexpr Logo kLogos[LogoScene::kLogoCount] = {
    {nullptr, "in/logo/orv_logo.pg"},
    {nullptr, "in/logo/tessa_logo.pg"},
    {"bg/bg_sys_luminalogo.pg", "in/logo/lumina_logo.pg"},
    {"bg/bg_sys_luminalogo.pg", "in/logo/amber_logo.pg"},
};
} // namespace

engine::RefPtr<engine::Scene> LogoScene::scene()
{
    auto scene = engine::Scene::create();
    auto layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<LogoScene> LogoScene::create() { return engine::adoptIfInit(new LogoScene(), &LogoScene::init); }

bool LogoScene::init()
{
    engine::log("LogoScene::init() - START");
    if (!GestureLayer::init()) return false;
    auto curtain = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
    if (!curtain) return false;
    // The later steps rely on finding the curtain by this tag, which is why init() fails when it
    // cannot be created.
    addChild(curtain.get(), kZCurtain, kTagCurtain);
    engine::log("LogoScene::init() - END");
    return true;
}

void LogoScene::onEnter()
{
    GestureLayer::onEnter();
    scheduleOnce("logoStart", [this](float) { logoStart(); }, kFirstLogoSeconds);
}

void LogoScene::logoStart()
{
    if (m_logoIndex >= kLogoCount) {
        movieStart();
        return;
    }
    removeChildByTag(kTagLogo);
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    // One holder carries backdrop and picture, so removing kTagLogo takes both away.
    auto holder = engine::Node::create();
    holder->setAnchorPoint({0.5f, 0.5f});
    holder->setContentSize(visible);
    holder->setPosition(visible.width / 2, visible.height / 2);
    const Logo& logo = kLogos[m_logoIndex];
    if (logo.backdrop) {
        if (auto backdrop = VNSprite::create(logo.backdrop)) {
            backdrop->setScale(backgroundScale(backdrop->getContentSize(), visible));
            backdrop->setPosition(visible.width / 2, visible.height / 2);
            holder->addChild(backdrop.get());
        }
    }
    if (auto picture = VNSprite::create(logo.picture)) {
        picture->setScale(kLogoScale);
        picture->setPosition(visible.width / 2, visible.height / 2);
        holder->addChild(picture.get());
    }
    addChild(holder.get(), kZLogo, kTagLogo);
    engine::log("LogoScene - logo %d: %s", m_logoIndex + 1, logo.picture);
    // Counted as soon as it is shown: during the first logo the index is 1, which xtTouchesEnded()
    // ignores, and during the fourth it is 4, so the next call starts the movie.
    ++m_logoIndex;

    engine::Node* curtain = getChildByTag(kTagCurtain);
    curtain->setOpacity(255);
    // The actions run on the curtain, so fading it out uncovers the logo and fading it in hides
    // it: 1 + 2 + 1 = 4 seconds until logoStart() swaps the picture behind black.
    auto sequence = engine::Sequence::create(engine::FadeOut::create(kFadeSeconds), engine::DelayTime::create(kHoldSeconds),
                                             engine::FadeIn::create(kFadeSeconds),
                                             engine::CallFunc::create([this] { logoStart(); }));
    sequence->setTag(kTagCurtainSequence);
    curtain->runAction(sequence.get());
}

void LogoScene::xtTouchesEnded(const engine::Vec2& point)
{
    (void)point;
    // The first logo is always shown whole; from the second on a tap moves to the next.
    if (m_movieStarted || m_logoIndex <= 1) return;
    engine::Node* curtain = getChildByTag(kTagCurtain);
    // Left running, the old sequence would call logoStart() at its own end and cut the next logo
    // short.
    curtain->stopActionByTag(kTagCurtainSequence);
    curtain->setOpacity(255);
    logoStart();
}

void LogoScene::movieStart()
{
    // Keeps a second call from adding another movie.
    if (m_movieStarted) return;
    m_movieStarted = true;
    setTouchEnabled(false);
    removeChildByTag(kTagLogo);
    getChildByTag(kTagCurtain)->setOpacity(255);
    engine::log("OP Movie Start");
    const std::string path = EventMovieNode::moviePath(kOpeningMovie);
    if (!GameManager::sharedGameManager().isFileExist(path)) {
        engine::log("[Error] -- opening movie %s missing: straight to the title", path.c_str());
        goToTitle();
        return;
    }
    auto movie = EventMovieNode::createWithMovieId(kOpeningMovie);
    if (!movie) {
        goToTitle();
        return;
    }
    // The delegate is set before show(), so the end of the movie finds this scene to report to.
    movie->setDelegate(this);
    addChild(movie.get(), kZMovie, kTagMovie);
    movie->show();
}

void LogoScene::eventMovieNodeDidFinished(EventMovieNode* node)
{
    (void)node;
    goToTitle();
}

// Reached when the movie ends and also when its file or node is missing, so a missing movie does
// not block the way to the title.
void LogoScene::goToTitle()
{
    auto title = TitleScene::scene();
    if (!title) return;
    engine::Director::shared().replaceScene(engine::TransitionFade::create(kToTitleSeconds, title.get()).get());
}
