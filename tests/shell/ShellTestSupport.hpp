// The shell's screens under test, in this process: the real director and the headless GL context,
// the headless desktop host over the built content (or a copy of it with some files missing),
// the game data loaded, and what the screens asked of the host kept in order: sounds and their
// channels, interface sounds, movies and web pages. Frames are stepped one by one; taps go
// through the host, as the window's and the drive file's do (a movie on screen takes them).
#pragma once

#include "support/GLTestSupport.hpp"
#include "support/TestAssets.hpp"

#include "engine/base/Geometry.hpp"
#include "engine/scene/Scene.hpp"
#include "host/desktop/DesktopHost.hpp"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace shelltest {

class RecordingHost : public host::DesktopHost {
public:
    using DesktopHost::DesktopHost;
    void playSound(const host::SoundRequest& request) override;
    void playEffect(const std::string& path, float volume) override;
    bool playMovie(const std::string& path, const host::MovieHandles& handles) override;
    void openWebPage(const std::string& url) override;
    // The desktop's post (its success is reported on a later frame), or none while posts fail.
    void postShareText(const std::string& text) override;
    // "sound 2 voice/0011364.sg", "effect 0" (SESY000), "movie movie/movie_001.mg", "web https://…",
    // "share TEXT"
    std::vector<std::string> requests;
    bool sharePostsFail = false;
};

class ShellTest : public enginetest::GLTest {
protected:
    void SetUp() override { startHost({}); }
    void TearDown() override;

    // Serves the built content without the `missing` files and with the `replaced` ones (relative
    // path, text) in place of its own; the data is loaded again.
    void startHost(const std::vector<std::string>& missing,
                   const std::vector<std::pair<std::string, std::string>>& replaced = {});
    // Runs `scene` as the first scene (nothing below it) and steps one frame.
    void run(const engine::RefPtr<engine::Scene>& scene);
    void frames(int n);
    // Steps until a log line contains `text`; false after `limit` frames.
    bool runUntilLogged(const std::string& text, int limit = 3600);
    void tap(engine::Vec2 point);   // down this frame, up the next
    engine::Node* runningLayer() const;   // the running scene's first child (the screen)

    // Lines since the host was last started.
    int logCount(const std::string& part) const;
    // The frame (counted from the fixture's start) of the first line containing `text`, or -1.
    long frameOf(const std::string& text) const;
    long lastFrameOf(const std::string& text) const;
    std::string dumpLog() const;
    long frame() const { return m_frame; }
    std::vector<std::string> requestsLike(const std::string& prefix) const;

    RecordingHost& desktop() { return *m_host; }
    const std::filesystem::path& writable() const { return m_data.path(); }

private:
    hosttest::LogRecorder m_quiet;   // keeps the console quiet
    hosttest::ScratchDir m_data;
    hosttest::ScratchDir m_content;   // the copy, when files are missing
    std::unique_ptr<RecordingHost> m_host;
    mutable std::mutex m_linesMutex;   // lines may come from the host's audio thread
    std::vector<std::pair<long, std::string>> m_lines;   // frame, line
    int m_listener = 0;
    std::atomic<long> m_frame{0};
};

} // namespace shelltest
