// The widgets under test: the real director with the headless GL context on a 480 × 270 screen,
// the headless desktop host serving a scratch pack in front of the built content, and one
// timeline of what happened: every interface sound the game asked for ("sound 4") and whatever
// the test's callbacks record ("fire A"), in order. Touches go through the real dispatcher.
#pragma once

#include "support/GLTestSupport.hpp"
#include "support/TestAssets.hpp"

#include "engine/base/Geometry.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "host/desktop/DesktopHost.hpp"

#include <memory>
#include <string>
#include <vector>

namespace uitest {

// The desktop host, writing each interface sound into the shared timeline.
class TimelineHost : public host::DesktopHost {
public:
    TimelineHost(host::DesktopHostConfig config, std::vector<std::string>* timeline)
        : DesktopHost(std::move(config)), m_timeline(timeline) {}
    void playEffect(const std::string& path, float volume) override;

private:
    std::vector<std::string>* m_timeline;
};

class WidgetTest : public enginetest::GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A layer of the running scene to add widgets to.
    engine::Layer& screen() { return *m_layer; }
    void frames(int n);

    // Touch phases at design points (one finger).
    void down(engine::Vec2 point);
    void move(engine::Vec2 point);
    void up(engine::Vec2 point);
    void cancel(engine::Vec2 point);
    void tap(engine::Vec2 point)
    {
        down(point);
        up(point);
    }

    // A PNG picture of one colour in the scratch pack.
    void writePicture(const std::string& path, int width, int height, engine::Color4B color);
    // A PNG picture with a distinct colour in each of the nine cells cut at the given columns and rows.
    void writeNinePicture(const std::string& path, int width, int height, const engine::Rect& centre,
                          const engine::Color4B colors[9]);
    const std::filesystem::path& pack() const { return m_pack.path(); }

    // Records into the timeline: "fire <name>".
    void record(const std::string& entry) { timeline.push_back(entry); }
    std::vector<std::string> timeline;
    hosttest::LogRecorder log;

private:
    hosttest::ScratchDir m_pack;
    std::unique_ptr<TimelineHost> m_host;
    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<engine::Layer> m_layer;
};

} // namespace uitest
