/*
 * Drives a voice clock screen inside the test process and notes in one list what the game asks of
 * the host. SetUp empties the engine's shared objects, builds a TimelineHost over a scratch pack
 * and a data directory, then loads the tables and fixes clock and random seed. From there start,
 * frames, touches and keys move the screen on. TimelineHost adds its entry before it forwards a
 * call to DesktopHost, so entries keep the order of the requests. Because the shared objects
 * outlive a test, TearDown clears them while the host still exists, and only then detaches and
 * destroys it.
 */
#include "VoiceClockScreenTest.hpp"

#include "support/InputTestSupport.hpp"
#include "support/PackHost.hpp"
#include "support/ProcessDirectory.hpp"

#include "app/bridge/HostEntryPoints.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/input/KeyDispatcher.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/render/Image.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/SpriteFrameCache.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "voiceclock/RoraziStorageUtile.hpp"

#include <algorithm>

namespace voiceclocktest {

void TimelineHost::playEffect(const std::string& path, float volume)
{
    m_timeline->push_back(hosttest::effectEntry(path));
    DesktopHost::playEffect(path, volume);
}

void TimelineHost::playSound(const host::SoundRequest& request)
{
    m_timeline->push_back("play " + std::to_string(request.channel) + " " + request.path);
    DesktopHost::playSound(request);
}

void TimelineHost::addAlarm(int alarmId)
{
    m_timeline->push_back("addAlarm " + std::to_string(alarmId));
    DesktopHost::addAlarm(alarmId);
}

void TimelineHost::deleteAlarm(int alarmId)
{
    m_timeline->push_back("deleteAlarm " + std::to_string(alarmId));
    DesktopHost::deleteAlarm(alarmId);
}

void TimelineHost::stopSoundWithFadeTime(int channel, float fadeSeconds)
{
    // The fade time is left out of the entry, so a test matches a stop by its channel alone.
    m_timeline->push_back("stop " + std::to_string(channel));
    DesktopHost::stopSoundWithFadeTime(channel, fadeSeconds);
}

void TimelineHost::postShareText(const std::string& text)
{
    m_timeline->push_back("post " + text);
    // The attempt is recorded even when posts are set to fail. Skipping the base call then means
    // that no success is reported to the game.
    if (!failPosts) DesktopHost::postShareText(text);
}

void ScreenTest::SetUp()
{
    GLTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be checked here.
    // m_host then stays null, which TearDown tests for.
    if (IsSkipped()) return;
    engine::logging::setQuiet(true);
    useScreen(270, 480, engine::Size(270, 480));
    engine::Director::shared().reset();
    engine::TextureCache::shared().removeAllTextures();
    engine::SpriteFrameCache::shared().removeSpriteFrames();

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_data = miravtest::freshDirectory(std::string(info->test_suite_name()) + "." + info->name(),
                                       miravtest::Storage::Memory);
    m_pack = std::make_unique<hosttest::ScratchDir>();
    m_host = std::make_unique<TimelineHost>(hosttest::packHostConfig(m_pack->str(), m_data.string() + "/"), &timeline);
    hosttest::attachPackHost(*m_host, m_pack->str());
    // The path has to be set before the reload and before the table is created, since user
    // defaults and database both live under it.
    engine::FileUtils::shared().setWritablePath(m_data.string() + "/");
    engine::UserDefaults::shared().setFilePath("");
    engine::UserDefaults::shared().reload();

    GameManager& manager = GameManager::sharedGameManager();
    // The game manager is shared by all tests in the process, so its data is emptied before the
    // tables are loaded again.
    manager.getGameData().clear();
    GameDataUtil::loadGameData();
    RoraziStorageUtile::sqlliteCreateTable();
    engine::Random::shared().seed(19);
    setClock("2026-05-10 10:30");
}

void ScreenTest::TearDown()
{
    if (!m_host) return;
    engine::Director::shared().reset();
    engine::TouchDispatcher::shared().removeAllHandlers();
    engine::KeyDispatcher::shared().removeAllHandlers();
    engine::TextureCache::shared().removeAllTextures();
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    engine::Clock::shared().setSystem();
    // The entry points must let go of the host before it is destroyed, or they would keep a
    // dangling pointer.
    HostEntryPoints::attach(nullptr);
    m_host.reset();
    m_pack.reset();
    GLTest::TearDown();
}

void ScreenTest::setClock(const std::string& when)
{
    auto time = engine::Clock::parse(when);
    // A fatal assertion leaves only this function: after an unreadable time the test goes on with
    // the clock it had.
    ASSERT_TRUE(time) << when;
    engine::Clock::shared().setFixed(*time);
}

void ScreenTest::start(engine::Scene* scene)
{
    ASSERT_NE(scene, nullptr);
    engine::Director::shared().runWithScene(scene);
    frames(1);
}

void ScreenTest::frames(int n)
{
    for (int i = 0; i < n; ++i) {
        // The clock moves 1/60 s a frame, so frames(60) plays one second.
        m_host->beginFrame();
        engine::Director::shared().mainLoop();
    }
}

// Began and ended use the same touch id, so the dispatcher sees them as one finger.
void ScreenTest::down(engine::Vec2 p) { engine::TouchDispatcher::shared().handleTouchBegan(1, enginetest::screenOf(p)); }
void ScreenTest::up(engine::Vec2 p) { engine::TouchDispatcher::shared().handleTouchEnded(1, enginetest::screenOf(p)); }
void ScreenTest::menuKey() { engine::KeyDispatcher::shared().dispatch(engine::Key::Menu); }
void ScreenTest::backKey() { engine::KeyDispatcher::shared().dispatch(engine::Key::Back); }

void ScreenTest::writePicture(const std::string& path, int width, int height, engine::Color4B color)
{
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
    auto png = engine::Image(width, height, std::move(rgba)).encodePng();
    ASSERT_TRUE(png);
    // The string is built from an iterator pair because PNG data contains zero bytes, which would
    // cut a C string short.
    hosttest::writeText(m_pack->path() / path, std::string(png->begin(), png->end()));
}

void ScreenTest::writeText(const std::string& path, const std::string& text)
{
    hosttest::writeText(m_pack->path() / path, text);
}

bool ScreenTest::cached(const std::string& path) { return engine::TextureCache::shared().textureForKey(path) != nullptr; }

bool ScreenTest::inTimeline(const std::string& entry) const
{
    // The whole entry must match, and its position is not checked; a test about order has to read
    // the timeline itself.
    return std::find(timeline.begin(), timeline.end(), entry) != timeline.end();
}

} // namespace voiceclocktest
