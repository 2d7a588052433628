// The story player under test: each test writes a small pack of its own (the script of
// "イベント・序章" and whatever it calls, the subevent table, read marks, voices and sounds) into a
// scratch resource directory in front of the built content, then runs EventScene with the real
// director, the headless GL context and the headless desktop host, one frame at a time.
// The host's mixer moves 1/60 s per frame, so sound ends and level reports arrive on fixed frames.
#pragma once

#include "../engine/render/GLTestSupport.hpp"
#include "../host/support/TestAssets.hpp"

#include "engine/base/Geometry.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "story/player/EventScene.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace storytest {

struct Mark {
    std::string event;
    std::string text;
    int num;
};

// The desktop host, with the sound requests and stops the game made kept for the tests.
class RecordingHost : public host::DesktopHost {
public:
    using DesktopHost::DesktopHost;
    struct Stop {
        int channel;
        float fadeSeconds;
    };
    void playSound(const host::SoundRequest& request) override
    {
        plays.push_back(request);
        DesktopHost::playSound(request);
    }
    void stopSoundWithFadeTime(int channel, float fadeSeconds) override
    {
        stops.push_back({channel, fadeSeconds});
        DesktopHost::stopSoundWithFadeTime(channel, fadeSeconds);
    }
    void playEffect(const std::string& path, float volume) override
    {
        effects.push_back(path);
        DesktopHost::playEffect(path, volume);
    }
    // How often the interface sound "sound/sesy/SESY%03d.sg" of `number` was played.
    int effectCount(int number) const
    {
        char path[32];
        std::snprintf(path, sizeof path, "sound/sesy/SESY%03d.sg", number);
        return static_cast<int>(std::count(effects.begin(), effects.end(), path));
    }
    // The requests of one channel, oldest first.
    std::vector<host::SoundRequest> playsOn(int channel) const
    {
        std::vector<host::SoundRequest> found;
        for (const auto& p : plays)
            if (p.channel == channel) found.push_back(p);
        return found;
    }
    std::vector<host::SoundRequest> plays;
    std::vector<Stop> stops;
    std::vector<std::string> effects;
};

struct Voice {
    int speaker;
    std::string event;
    std::string text;
    int num;
};

class StoryTest : public enginetest::GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // `script` holds サブイベント elements (all in story/start.tg); "イベント・データ初期化" is added
    // empty unless the script defines it. Every subevent gets a row of the subevent table.
    void writePack(const std::string& script, const std::vector<Mark>& marks = {},
                   const std::vector<Voice>& voices = {});
    // A voice of `syllables` tones of 0.1 s with 0.2 s pauses between them.
    void writeVoice(int voiceNumber, int syllables);
    void writeSound(const std::string& path, double seconds);
    void writeText(const std::string& path, const std::string& text);

    // Loads the game data (settings may be changed after it, before start).
    void loadData();
    // Opens EventScene with the load number (loading the data first unless done) and steps until
    // the first dispatch has run (the start-up waits 1.0 s after entry). With `below`, the story
    // is pushed over that scene, as the root scene pushes it.
    EventScene& start(int loadNumber = -1, engine::Scene* below = nullptr);
    void frames(int n);
    // Steps until the condition holds; false after `limit` frames.
    template <typename Condition>
    bool runUntil(Condition condition, int limit = 600)
    {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            frames(1);
        }
        return condition();
    }
    void tap(engine::Vec2 point = {240, 200});
    void swipe(int direction);
    // Taps until the text line changes (reveal finish, then advance) and steps into the next line.
    void advanceLine();

    static std::string var(const std::string& path);
    static void setVar(const std::string& path, const std::string& value);
    static void setSetting(const std::string& key, const std::string& value);
    std::string shownText() const;
    int logCount(const std::string& part) const { return m_log.count(part); }
    bool logged(const std::string& part) const { return m_log.has(part); }
    std::vector<std::string> logLines() const { return m_log.lines(); }
    void clearLog() { m_log.clear(); }

    EventScene& story() { return *m_story; }
    RecordingHost& desktop() { return *m_host; }
    const std::filesystem::path& pack() const { return m_pack.path(); }
    std::filesystem::path writable() const { return m_data.path(); }

private:
    hosttest::LogRecorder m_log;
    hosttest::ScratchDir m_pack;
    hosttest::ScratchDir m_data;
    std::unique_ptr<RecordingHost> m_host;
    bool m_loaded = false;
    engine::RefPtr<engine::Scene> m_scene;
    EventScene* m_story = nullptr;   // borrowed from m_scene
};

} // namespace storytest
