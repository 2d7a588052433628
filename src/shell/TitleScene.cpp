/*
 * Builds the title screen once, then runs it as a small cycle that starts again at each entry.
 * init lays out the background, particles and pictures, while onEnter does the repeatable part: it
 * schedules the music and starts a tagged idle action. That action ends in turnLogo, which
 * replaces the scene, whereas a touch stops it and pushes the main menu on top. Because the
 * pushed-over title is the same object when it comes back, onEnter has to undo what the touch
 * handler changed.
 */
#include "shell/TitleScene.hpp"

#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "shell/MainMenuScene.hpp"
#include "ui/VNSprite.hpp"

#include <cstdio>

namespace {
constexpr int kRequestLogo = -1;
constexpr int kVoiceChannel = 2;
constexpr float kPictureScale = 0.375f;
constexpr float kTitleLogoScale = 0.4f;
constexpr float kPromptPulseSeconds = 1.0f;
constexpr std::uint8_t kPromptDimOpacity = 128;
// Particles draw below pictures, so smoke and petals pass behind the logo and the prompt in
// whatever order init adds them.
constexpr int kZParticles = 1, kZPictures = 2;

// A packaged picture at a point, or nothing when it is missing.
void addPicture(engine::Node& parent, const char* path, engine::Vec2 at, float scale)
{
    auto picture = VNSprite::create(path);
    if (!picture) return;
    picture->setScale(scale);
    picture->setPosition(at);
    parent.addChild(picture.get(), kZPictures);
}
} // namespace

// Returns null when either the scene or the layer could not be made, so callers must test the
// result, as xtTouchesEnded does for the main menu.
engine::RefPtr<engine::Scene> TitleScene::scene()
{
    auto scene = engine::Scene::create();
    auto layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<TitleScene> TitleScene::create() { return engine::adoptIfInit(new TitleScene(), &TitleScene::init); }

bool TitleScene::init()
{
    engine::log("TitleScene::init() - START");
    if (!NavigationScene::init()) return false;
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    const float middle = visible.width / 2;
    setBackgroundImageWithPath("bg/bg_pt00.pg");
    setEnableBackButton(false);

    addParticle("particle/ef_title/p_title_smoke.plist", {middle, 55}, 1);
    for (const char* petals : {"particle/ef_title/p_hana1.plist", "particle/ef_title/p_hana2.plist",
                               "particle/ef_title/p_hana3.plist", "particle/ef_title/p_hana4.plist"})
        addParticle(petals, {middle, 104}, 1);
    addParticle("particle/ef_title/p_title_spark.plist", {middle, 55}, 1);

    // Only the logo follows the screen height: 320 points put it at y = 190. The other pictures
    // and the particles keep fixed heights above the bottom edge.
    addPicture(*this, "in/top/top_logo.pg", {middle, visible.height / 2 + 30}, kTitleLogoScale);
    addPicture(*this, "in/top/copy_r.pg", {middle, 15}, kPictureScale);
    if (auto prompt = VNSprite::create("in/top/tap_screen.pg")) {
        prompt->setScale(kPictureScale);
        prompt->setPosition(middle, 65);
        addChild(prompt.get(), kZPictures);
        // One pulse takes two seconds: one down to opacity 128, about half, and one back up to
        // 255.
        prompt->runAction(engine::RepeatForever::create(
                              engine::Sequence::create(engine::FadeTo::create(kPromptPulseSeconds, kPromptDimOpacity),
                                                       engine::FadeTo::create(kPromptPulseSeconds, 255)))
                              .get());
    }
    engine::log("TitleScene::init() - END");
    return true;
}

void TitleScene::addParticle(const std::string& path, const engine::Vec2& position, float scale)
{
    // The system logs why when the description is missing or broken; the title goes on without it.
    auto particles = engine::ParticleSystem::create(path);
    if (!particles) return;
    particles->setAutoRemoveOnFinish(false);
    particles->setPosition(position);
    particles->setScale(scale);
    addChild(particles.get(), kZParticles);
}

void TitleScene::onEnter()
{
    NavigationScene::onEnter();
    // Without this reset a title uncovered again would ignore every tap, since the tap that opened
    // the menu left the flag set.
    m_leaving = false;
    scheduleOnce("playBgm", [this](float) { playBgm(); }, kMusicDelaySeconds);
    // A count left from an earlier entry would run beside the new one and fire too soon, so it is
    // stopped first.
    stopActionByTag(kTagIdleTimer);
    auto idle = engine::Sequence::create(engine::DelayTime::create(kIdleSeconds),
                                         engine::CallFunc::create([this] { turnLogo(); }));
    idle->setTag(kTagIdleTimer);
    runAction(idle.get());
    // Both ways out, the tap and the idle timeout, switch the keypad off.
    setKeypadEnabled(true);
    engine::log("TitleScene - entered: the idle count starts");
}

void TitleScene::playBgm()
{
    GameManager& manager = GameManager::sharedGameManager();
    if (manager.currentBgmNumber == kTitleMusic) return;
    manager.playBackgroundMusic(kTitleMusic);
}

void TitleScene::turnLogo()
{
    engine::log("TitleScene - idle for %.0f s: back to the logos", kIdleSeconds);
    setKeypadEnabled(false);
    replaceNextScene(kRequestLogo);
}

void TitleScene::xtTouchesEnded(const engine::Vec2& point)
{
    (void)point;
    // The push covers the screen at once; a second touch end in this frame finds it leaving.
    if (m_leaving) return;
    // The menu is made before anything is changed: if that fails, the idle count goes on and the
    // next tap can try again.
    auto menu = MainMenuScene::scene();
    if (!menu) return;
    m_leaving = true;
    setKeypadEnabled(false);
    // Otherwise the count could still reach turnLogo and replace a scene after the menu was
    // opened.
    stopActionByTag(kTagIdleTimer);
    pushNextScene(menu.get());
    playTitleCall();
}

std::string TitleScene::titleCallPath(int voiceNumber)
{
    // 11364 becomes "voice/0011364.sg". Even the longest int needs 21 bytes with the terminator,
    // so the buffer holds any number.
    char path[32];
    std::snprintf(path, sizeof path, "voice/%07d.sg", voiceNumber);
    return path;
}

void TitleScene::playTitleCall()
{
    // The remainder is the index into the table: a draw of 9 gives 9 % 7 = 2, the call 31247.
    const int voice = kTitleCalls[engine::Random::shared().next32() % kTitleCallCount];
    const std::string path = titleCallPath(voice);
    GameManager& manager = GameManager::sharedGameManager();
    // The menu has already been pushed by now, so a missing voice file costs only the greeting.
    if (!manager.isFileExist(path)) {
        engine::log("[Error] -- Voice Get From File Failed %s", path.c_str());
        return;
    }
    manager.playMusic(kVoiceChannel, path, manager.getVoiceVolume(), 0.0f);
}

void TitleScene::keyBackClicked()
{
    engine::log("TitleScene - back key: the game ends");
    engine::Director::shared().end();
}
