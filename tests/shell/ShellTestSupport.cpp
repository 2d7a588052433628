/*
 * Keeps an ordered text record of what screens ask of the host, and drives those screens one frame
 * at a time. The recording host notes a request first and then hands it to the desktop host.
 * Starting the host rebuilds the shared state in a fixed order: old scene and textures, log lines,
 * content, host, file paths, game data. Each log line is stored with the current frame number,
 * under a mutex, so the query methods can answer both whether something happened and when. Scenes
 * are started after the host, since stepping a frame uses it.
 */
#include "ShellTestSupport.hpp"

#include "app/bridge/HostEntryPoints.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/HoverDispatcher.hpp"
#include "engine/input/KeyDispatcher.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "engine/scene/Director.hpp"

#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace shelltest {

void RecordingHost::playSound(const host::SoundRequest& request)
{
    requests.push_back("sound " + std::to_string(request.channel) + " " + request.path);
    DesktopHost::playSound(request);
}

// The whole path has to match the pattern, and stoi drops leading zeros: a number of 012 is
// recorded as "effect 12". Other paths are recorded in full.
void RecordingHost::playEffect(const std::string& path, float volume)
{
    static const std::regex system("sound/sesy/SESY([0-9]{3})\\.sg");
    std::smatch number;
    requests.push_back(std::regex_match(path, number, system) ? "effect " + std::to_string(std::stoi(number[1]))
                                                              : "effect " + path);
    DesktopHost::playEffect(path, volume);
}

bool RecordingHost::playMovie(const std::string& path, const host::MovieHandles& handles)
{
    requests.push_back("movie " + path);
    return DesktopHost::playMovie(path, handles);
}

void RecordingHost::openWebPage(const std::string& url)
{
    requests.push_back("web " + url);
    DesktopHost::openWebPage(url);
}

// The request is recorded even while posts fail, so a test can see that the screen asked although
// no post was made.
void RecordingHost::postShareText(const std::string& text)
{
    requests.push_back("share " + text);
    if (!sharePostsFail) DesktopHost::postShareText(text);
}

// Can be called again within a test. The new host begins with an empty request list and
// sharePostsFail false, but m_data is not emptied, so files written earlier in the test remain.
void ShellTest::startHost(const std::vector<std::string>& missing,
                          const std::vector<std::pair<std::string, std::string>>& replaced)
{
    GLTest::SetUp();
    if (IsSkipped()) return;
    useScreen(480, 270, engine::Size(480, 270));
    engine::Director::shared().reset();
    engine::TextureCache::shared().removeAllTextures();
    {
        // The lines go but m_frame runs on, so frame numbers keep rising across restarts.
        std::lock_guard lock(m_linesMutex);
        m_lines.clear();
    }
    // The listener outlives a restart; adding a second one would record lines twice.
    if (!m_listener)
        m_listener = engine::logging::addListener([this](const std::string& line) {
            std::lock_guard lock(m_linesMutex);
            m_lines.emplace_back(m_frame, line);
        });

    std::string content = std::string(MIRAV_CONTENT_DIR) + "/";
    if (!missing.empty() || !replaced.empty()) {
        // An earlier start may have left its copy here, and creating a link over an existing one
        // would fail.
        for (const auto& earlier : fs::directory_iterator(m_content.path())) fs::remove_all(earlier.path());
        for (const auto& entry : fs::recursive_directory_iterator(MIRAV_CONTENT_DIR)) {
            fs::path target = m_content.path() / fs::relative(entry.path(), MIRAV_CONTENT_DIR);
            if (entry.is_directory()) fs::create_directories(target);
            else fs::create_symlink(entry.path(), target);
        }
        // This removes the link in the copy; the built content keeps its file.
        for (const std::string& m : missing) fs::remove(m_content.path() / m);
        for (const auto& [path, text] : replaced) {
            // The link must go first, or the stream would write through it into the built content.
            fs::remove(m_content.path() / path);
            std::ofstream(m_content.path() / path, std::ios::binary) << text;
        }
        content = m_content.str();
    }
    // The entry points hold a plain pointer, so they are detached before the old host is
    // destroyed.
    HostEntryPoints::attach(nullptr);
    m_host.reset();
    host::DesktopHostConfig config;
    config.resourceDirectory = content;
    config.writableDirectory = m_data.str();
    config.headless = true;
    m_host = std::make_unique<RecordingHost>(config);
    m_host->start();
    HostEntryPoints::attach(m_host.get());

    engine::FileUtils::shared().setSearchPaths({content});
    engine::FileUtils::shared().setWritablePath(m_data.str());
    engine::UserDefaults::shared().setFilePath("");
    engine::UserDefaults::shared().reload();
    // The manager is shared by the whole process, so values from an earlier test are overwritten
    // here.
    GameManager& manager = GameManager::sharedGameManager();
    manager.getGameData().clear();
    GameDataUtil::loadGameData();
    manager.setTmpHeroineName(std::nullopt);
    manager.nextSceneRequest = -1;
    manager.loadIntoStory = false;
    manager.bannerNumber = 11;
    manager.lastBannerNumber = 4;
    manager.currentBgmNumber = -1;
}

// Without a host, setup was skipped and nothing needs undoing. The music is stopped while the host
// is still attached, and the listener, which captures this fixture, is removed before the fixture
// goes.
void ShellTest::TearDown()
{
    if (!m_host) return;
    engine::Director::shared().reset();
    for (int channel = 0; channel < 4; ++channel) GameManager::sharedGameManager().stopMusic(channel, 0);
    engine::TouchDispatcher::shared().removeAllHandlers();
    engine::KeyDispatcher::shared().removeAllHandlers();
    engine::HoverDispatcher::shared().removeAllHandlers();
    engine::TextureCache::shared().removeAllTextures();
    HostEntryPoints::attach(nullptr);
    m_host.reset();
    engine::logging::removeListener(m_listener);
    GLTest::TearDown();
}

void ShellTest::run(const engine::RefPtr<engine::Scene>& scene)
{
    ASSERT_TRUE(scene);
    engine::Director::shared().runWithScene(scene.get());
    frames(1);
}

// The counter rises after the main loop, so lines logged during a step carry the number the step
// began with.
void ShellTest::frames(int n)
{
    for (int i = 0; i < n; ++i) {
        m_host->pumpEvents();
        m_host->beginFrame();
        engine::Director::shared().mainLoop();
        ++m_frame;
    }
}

// The log is checked before stepping, so a text already logged since the start returns true at
// once.
bool ShellTest::runUntilLogged(const std::string& text, int limit)
{
    for (int i = 0; i < limit; ++i) {
        if (logCount(text) > 0) return true;
        frames(1);
    }
    return logCount(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int ShellTest::logCount(const std::string& part) const
{
    std::lock_guard lock(m_linesMutex);
    int n = 0;
    for (const auto& entry : m_lines) n += entry.second.find(part) != std::string::npos;
    return n;
}

void ShellTest::tap(engine::Vec2 point)
{
    m_host->touchBegan(point.x, point.y);
    frames(1);
    m_host->touchEnded(point.x, point.y);
    frames(1);
}

// The pointer is borrowed from the scene; null when there is no scene or it has no children.
engine::Node* ShellTest::runningLayer() const
{
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front().get();
}

long ShellTest::frameOf(const std::string& text) const
{
    std::lock_guard lock(m_linesMutex);
    for (const auto& [frame, line] : m_lines)
        if (line.find(text) != std::string::npos) return frame;
    return -1;
}

std::string ShellTest::dumpLog() const
{
    std::lock_guard lock(m_linesMutex);
    std::string out;
    for (const auto& [frame, line] : m_lines) out += "#" + std::to_string(frame) + " " + line + "\n";
    return out;
}

// Walks the whole list where frameOf stops at the first match: for matches at frames 3 and 50 this
// gives 50, frameOf 3.
long ShellTest::lastFrameOf(const std::string& text) const
{
    std::lock_guard lock(m_linesMutex);
    long found = -1;
    for (const auto& [frame, line] : m_lines)
        if (line.find(text) != std::string::npos) found = frame;
    return found;
}

// Matches at the start of the request only. End the prefix with a space to pin a channel, as
// "sound 1" would also match "sound 10".
std::vector<std::string> ShellTest::requestsLike(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& r : m_host->requests)
        if (r.rfind(prefix, 0) == 0) found.push_back(r);
    return found;
}

} // namespace shelltest
