// StoryStage: the story player run for real in a benchmark: a scratch pack (a script and the
// tables it needs) in front of the built content, or the built content alone, the 1280 × 720
// headless context, the desktop host headless drawing through its own context and the game's
// data, stepped one frame at a time through Director::mainLoop as the program steps it.
#pragma once

#include "HeadlessStage.hpp"
#include "data/GameDataUtil.hpp"
#include "stage/CustomShaders.hpp"
#include "story/player/EventScene.hpp"

#include <filesystem>
#include <fstream>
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

class StoryStage : public DesktopStage {
public:
    // An empty pack directory of this process, in front of the built content.
    explicit StoryStage(const std::string& name) : DesktopStage(name) {}

    EventScene* story() const { return m_story; }

    // Context, host and game data; false (with the reason) where there is no EGL device.
    bool open(std::string& whyNot)
    {
        if (!openHost(whyNot, true)) return false;
        addCustomShaders();
        engine::GLView::shared().setContext(desktop().wrapContext(context()));
        GameDataUtil::loadGameData();
        GameDataUtil::loadEventData(-1);
        return true;
    }

    // A new game; a movie on the way is tapped away. False when the story did not come to
    // `waitsAt` (a line, by default) in time.
    bool startUntilLine(int frameLimit = 900, kEventFunctionID waitsAt = kEventFunctionID::OutputDaihon)
    {
        auto scene = EventScene::sceneWithLoadNumber(-1);
        m_story = static_cast<EventScene*>(scene->getChildByTag(EventScene::kLayerTag));
        engine::Director::shared().runWithScene(scene.get());
        for (int i = 0; i < frameLimit; ++i) {
            if (m_story->getFunctionId() == waitsAt && !desktop().isMoviePlaying()) return true;
            if (desktop().isMoviePlaying() && i % 30 == 29) {
                desktop().touchBegan(240, 200);
                desktop().touchEnded(240, 200);
            }
            frame();
        }
        return false;
    }

private:
    EventScene* m_story = nullptr;   // borrowed from the running scene
};

} // namespace benchsupport
