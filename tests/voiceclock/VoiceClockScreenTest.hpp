// The voice clock's screens under test: the real director on a portrait 270 × 480 screen with the
// headless GL context, the headless desktop host serving a scratch pack in front of the built
// content, a fresh writable directory (database, user defaults), the built tables, a fixed clock
// that moves with the frames and a fixed random seed. One timeline records what the game asked
// the host for, in order: interface sounds ("sound 3"), channel plays ("play 2 sound/voice/...")
// and stops ("stop 2"), and share posts ("post <text>"; with failPosts the host reports no
// success, as when the post fails or is cancelled). Touches and keys go through the real dispatchers.
#pragma once

#include "../engine/render/GLTestSupport.hpp"
#include "../host/support/TestAssets.hpp"

#include "engine/base/Geometry.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "host/desktop/DesktopHost.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace voiceclocktest {

class TimelineHost : public host::DesktopHost {
public:
    TimelineHost(host::DesktopHostConfig config, std::vector<std::string>* timeline)
        : DesktopHost(std::move(config)), m_timeline(timeline) {}
    void playEffect(const std::string& path, float volume) override;
    void playSound(const host::SoundRequest& request) override;
    void stopSoundWithFadeTime(int channel, float fadeSeconds) override;
    void postShareText(const std::string& text) override;

    bool failPosts = false;

private:
    std::vector<std::string>* m_timeline;
};

class ScreenTest : public enginetest::GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // "2026-04-15 12:00"; the clock then moves 1/60 s a frame.
    static void setClock(const std::string& when);
    // Runs `scene` as the only scene, and one frame so that it has entered.
    void start(engine::Scene* scene);
    void frames(int n);

    void down(engine::Vec2 point);
    void up(engine::Vec2 point);
    void tap(engine::Vec2 point)
    {
        down(point);
        up(point);
    }
    static void menuKey();
    static void backKey();

    // The running scene's first child (the screen), as T, or null.
    template <typename T>
    T* screen() const;

    // A PNG of one colour in the scratch pack, in front of the built content.
    void writePicture(const std::string& path, int width, int height, engine::Color4B color);
    void writeText(const std::string& path, const std::string& text);
    static bool cached(const std::string& path);
    TimelineHost& host() { return *m_host; }
    bool inTimeline(const std::string& entry) const;

    std::vector<std::string> timeline;
    hosttest::LogRecorder log;

private:
    std::unique_ptr<hosttest::ScratchDir> m_pack;
    std::filesystem::path m_data;
    std::unique_ptr<TimelineHost> m_host;
};

template <typename T>
T* ScreenTest::screen() const
{
    engine::Scene* running = engine::Director::shared().getRunningScene();
    if (!running || running->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(running->getChildren().front().get());
}

} // namespace voiceclocktest
