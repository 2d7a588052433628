// LoadingScene: each step calls the loader of the area that owns the data; the loaders log their
// own failures and the loading goes on regardless, as a phone start would (a missing table leaves
// its category empty, a broken shader leaves sepia out).
#include "app/frame/LoadingScene.hpp"

#include "app/frame/RootScene.hpp"
#include "data/GameDataUtil.hpp"
#include "engine/actions/Animate.hpp"
#include "engine/actions/Animation.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "shell/NavigationScene.hpp"
#include "stage/CustomShaders.hpp"
#include "ui/VNSprite.hpp"
#include "ui/VNSpriteFrame.hpp"
#include "voiceclock/RoraziStorageUtile.hpp"
#include "voiceclock/RoraziUtils.hpp"

namespace {
// The first path also makes the spinner sprite itself; the whole list, in this order, makes the
// frames of its animation.
const char* const kSpinnerFrames[] = {"in/common/loading0.pg", "in/common/loading1.pg", "in/common/loading2.pg",
                                      "in/common/loading3.pg"};
} // namespace

engine::RefPtr<engine::Scene> LoadingScene::scene()
{
    auto scene = engine::Scene::create();
    auto layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<LoadingScene> LoadingScene::create()
{
    return engine::adoptIfInit(new LoadingScene(), &LoadingScene::init);
}

// Fails only when the base layer does. A missing background or spinner still gives true, because
// onEnter() starts the loading whether or not there is anything to show.
bool LoadingScene::init()
{
    if (!Layer::init()) return false;
    engine::Size visible = engine::Director::shared().getVisibleSize();
    setContentSize(visible);

    if (auto background = VNSprite::create("bg/bg_pt00.pg")) {
        background->setScale(backgroundScale(background->getContentSize(), visible));
        background->setPosition(visible.width / 2, visible.height / 2);
        addChild(background.get());
    } else {
        engine::log("[Error] -- loading background not loaded: bg/bg_pt00.pg, the loading screen shows black");
    }

    auto spinner = VNSprite::create(kSpinnerFrames[0]);
    if (!spinner) {
        engine::log("[Error] -- loading spinner not loaded: %s, no spinner shown", kSpinnerFrames[0]);
        return true;
    }
    // Places the spinner 30 units in from the right edge: with a visible size of 480 × 270 it sits
    // at (450, 30), and the background's centre at (240, 135).
    spinner->setPosition(visible.width - 30, 30);
    spinner->setScale(0.375f);
    addChild(spinner.get());
    auto animation = engine::Animation::create();
    // A frame that cannot be made is skipped, which shortens the cycle: four frames at 1 s each
    // turn in 4 s, three in 3 s.
    for (const char* path : kSpinnerFrames)
        if (auto frame = VNSpriteFrame::create(path)) animation->addSpriteFrame(frame.get());
    animation->setDelayPerUnit(kSpinnerFrameSeconds);
    animation->setRestoreOriginalFrame(true);
    spinner->runAction(engine::RepeatForever::create(engine::Animate::create(animation.get())).get());
    return true;
}

void LoadingScene::onEnter()
{
    Layer::onEnter();
    scheduleOnce("loadingStart", [this](float) { loadingStart(); }, kFirstStepDelaySeconds);
}

// Each call does one step and queues the next call, so the steps cannot overlap or change order.
// Calls that find m_step at 0 to 3 load something; the fifth finds 4 and ends the loading. The
// waits add up to 0.2 + 4 × 0.1 = 0.6 s, on top of the time the loaders take.
void LoadingScene::loadingStart()
{
    switch (m_step) {
    case 0:
        engine::log("[Load] Start");
        engine::log("[Load] GameData");
        GameDataUtil::loadGameData();
        break;
    case 1:
        engine::log("[Load] RederErave DB");
        // The tables are created before the history of characters 0 to 5 is set up.
        RoraziStorageUtile::sqlliteCreateTable();
        for (int character = 0; character <= 5; ++character) RoraziUtils::initHistoryData(character);
        break;
    case 2:
        engine::log("[Load] Shader");
        addCustomShaders();
        break;
    case 3:
        engine::log("[Load] Font");
        // Made and dropped: the first label of a font loads its atlas, so no later screen waits.
        engine::LabelBMFont::create("ろーでぃんぐ", "testFont.fnt");
        break;
    default:
        engine::log("[Load] End");
        loadingEnd();
        return;
    }
    // The counter moves on before the pause is queued, so the delayed call takes the next case.
    // The default case returns above and queues nothing more.
    ++m_step;
    runAction(engine::Sequence::create(engine::DelayTime::create(kStepPauseSeconds),
                                       engine::CallFunc::create([this] { loadingStart(); }))
                  .get());
}

void LoadingScene::loadingEnd()
{
    // The root scene is built before the running scene is touched, so a null result leaves the
    // loading screen in place with no further step queued.
    auto root = RootScene::scene();
    if (!root) {
        engine::log("[Error] -- the root scene could not be built: loading ends on the loading screen");
        return;
    }
    engine::Director::shared().replaceScene(engine::TransitionFade::create(0.3f, root.get()).get());
}
