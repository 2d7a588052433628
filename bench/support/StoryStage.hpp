// StoryStage: the story player run for real in a benchmark: a scratch pack (a script and the
// tables it needs) in front of the built content, or the built content alone, the 1280 × 720
// headless context, the desktop host headless and the game's data, stepped one frame at a time
// through Director::mainLoop as the program steps it.
#pragma once

#include "HeadlessStage.hpp"
#include "app/bridge/HostEntryPoints.hpp"
#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "stage/CustomShaders.hpp"
#include "story/player/EventScene.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace benchsupport {

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Every thread of the process: llvmpipe's raster threads do most of a frame's work.
inline double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The script as the one story of a pack: "イベント・序章" with an empty "イベント・データ初期化".
inline void writeStoryPack(const std::filesystem::path& pack, const std::string& prologueBody)
{
    writeFile(pack / "story/start.tg",
              "<サブイベント 名前=\"イベント・データ初期化\"></サブイベント>"
              "<サブイベント 名前=\"イベント・序章\">" + prologueBody + "</サブイベント>");
    writeFile(pack / "other/eventlist.tg",
              "<table><row><名前>イベント・データ初期化</名前><ファイル名>start</ファイル名><ID番号>0</ID番号></row>"
              "<row><名前>イベント・序章</名前><ファイル名>start</ファイル名><ID番号>1</ID番号></row></table>");
    writeFile(pack / "idacc/reakmark.tg",
              "<root><イベント・序章><data><text>x</text><num>1</num></data></イベント・序章></root>");
}

class StoryStage {
public:
    // An empty pack directory of this process, in front of the built content.
    explicit StoryStage(const std::string& name)
        : m_content(std::string(MIRAV_CONTENT_DIR) + "/"),
          m_pack(std::filesystem::temp_directory_path() / ("mirav-bench-" + name + "-" + std::to_string(::getpid())))
    {
        engine::logging::setQuiet(true);
        std::filesystem::remove_all(m_pack);
        std::filesystem::create_directories(m_pack / "data");
    }
    ~StoryStage()
    {
        engine::Director::shared().reset();
        HostEntryPoints::attach(nullptr);
        engine::GLView::shared().setContext(nullptr);
        m_desktop.reset();
        std::filesystem::remove_all(m_pack);
    }

    const std::filesystem::path& pack() const { return m_pack; }
    const std::string& content() const { return m_content; }
    host::DesktopHost& desktop() { return *m_desktop; }
    EventScene* story() const { return m_story; }

    // Context, host and game data; false (with the reason) where there is no EGL device.
    bool open(std::string& whyNot)
    {
        m_context = startHeadlessStage(m_pack, m_content);
        if (!m_context) {
            whyNot = "no EGL device for a headless context";
            return false;
        }
        addCustomShaders();
        host::DesktopHostConfig config;
        config.resourceDirectory = m_pack.string() + "/";
        config.sdResourceDirectory = m_content;
        config.writableDirectory = (m_pack / "data").string() + "/";
        config.headless = true;
        m_desktop = std::make_unique<host::DesktopHost>(config);
        m_desktop->start();
        engine::GLView::shared().setContext(m_desktop->wrapContext(m_context));
        HostEntryPoints::attach(m_desktop.get());
        GameDataUtil::loadGameData();
        GameDataUtil::loadEventData(-1);
        return true;
    }

    // A new game; a movie on the way is tapped away. False when no line came up in time.
    bool startUntilLine(int frameLimit = 900)
    {
        auto scene = EventScene::sceneWithLoadNumber(-1);
        m_story = static_cast<EventScene*>(scene->getChildByTag(EventScene::kLayerTag));
        engine::Director::shared().runWithScene(scene.get());
        for (int i = 0; i < frameLimit; ++i) {
            if (m_story->getFunctionId() == kEventFunctionID::OutputDaihon && !m_desktop->isMoviePlaying()) return true;
            if (m_desktop->isMoviePlaying() && i % 30 == 29) {
                m_desktop->touchBegan(240, 200);
                m_desktop->touchEnded(240, 200);
            }
            frame();
        }
        return false;
    }

    void frame()
    {
        m_desktop->beginFrame();
        engine::Director::shared().mainLoop();
    }

private:
    std::string m_content;
    std::filesystem::path m_pack;
    engine::HeadlessContext* m_context = nullptr;   // the process's, borrowed
    std::unique_ptr<host::DesktopHost> m_desktop;
    EventScene* m_story = nullptr;   // borrowed from the running scene
};

} // namespace benchsupport
