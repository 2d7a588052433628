/*
 * Builds the stage a widget test runs on and clears it away afterwards. Touches are turned from
 * design points into screen points and sent through the shared dispatcher, while the host notes
 * each sound in the timeline that the test's callbacks also write to. Pictures are encoded as PNG
 * files into the scratch pack, so a test must write them before it creates the widget that loads
 * them. The director, dispatchers and texture cache are shared between tests, so they are emptied
 * here.
 */
#include "WidgetTestSupport.hpp"

#include "support/InputTestSupport.hpp"
#include "support/PackHost.hpp"

#include "app/bridge/HostEntryPoints.hpp"
#include "engine/input/KeyDispatcher.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/render/Image.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/scene/Director.hpp"

namespace uitest {

void TimelineHost::playEffect(const std::string& path, float volume)
{
    // The entry goes in before the real host is asked to play, so it does not depend on the
    // outcome.
    m_timeline->push_back(hosttest::effectEntry(path));
    DesktopHost::playEffect(path, volume);
}

void WidgetTest::SetUp()
{
    GLTest::SetUp();
    if (IsSkipped()) return;
    useScreen(480, 270, engine::Size(480, 270));
    engine::Director::shared().reset();
    // The same path can name a different picture in another test, so no texture may be carried
    // over.
    engine::TextureCache::shared().removeAllTextures();

    m_host = std::make_unique<TimelineHost>(hosttest::packHostConfig(m_pack.str(), m_pack.str()), &timeline);
    hosttest::attachPackHost(*m_host, m_pack.str());

    m_scene = engine::Scene::create();
    m_layer = engine::Layer::create();
    m_scene->addChild(m_layer.get());
    engine::Director::shared().runWithScene(m_scene.get());
    // One frame runs so that the scene is live before a test adds widgets.
    frames(1);
}

void WidgetTest::TearDown()
{
    if (!m_host) return;
    m_layer.reset();
    m_scene.reset();
    engine::Director::shared().reset();
    engine::TouchDispatcher::shared().removeAllHandlers();
    engine::KeyDispatcher::shared().removeAllHandlers();
    engine::TextureCache::shared().removeAllTextures();
    // The entry points must let go of the host before it is destroyed on the next line.
    HostEntryPoints::attach(nullptr);
    m_host.reset();
    GLTest::TearDown();
}

void WidgetTest::frames(int n)
{
    for (int i = 0; i < n; ++i) engine::Director::shared().mainLoop();
}

void WidgetTest::down(engine::Vec2 p) { engine::TouchDispatcher::shared().handleTouchBegan(1, enginetest::screenOf(p)); }
void WidgetTest::move(engine::Vec2 p) { engine::TouchDispatcher::shared().handleTouchMoved(1, enginetest::screenOf(p)); }
void WidgetTest::up(engine::Vec2 p) { engine::TouchDispatcher::shared().handleTouchEnded(1, enginetest::screenOf(p)); }
void WidgetTest::cancel(engine::Vec2 p)
{
    engine::TouchDispatcher::shared().handleTouchCancelled(1, enginetest::screenOf(p));
}

namespace {
void writePng(const std::filesystem::path& path, const engine::Image& image)
{
    auto png = image.encodePng();
    // A failed ASSERT leaves only this helper; the calling test carries on without the picture.
    ASSERT_TRUE(png);
    hosttest::writeText(path, std::string(png->begin(), png->end()));
}
} // namespace

void WidgetTest::writePicture(const std::string& path, int width, int height, engine::Color4B color)
{
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
    writePng(m_pack.path() / path, engine::Image(width, height, std::move(rgba)));
}

void WidgetTest::writeNinePicture(const std::string& path, int width, int height, const engine::Rect& centre,
                                  const engine::Color4B colors[9])
{
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        // Rows count from the top. With a centre of y 8 and height 20, rows 0 to 7 give 0, 8 to 27
        // give 1 and the rest 2; columns work alike.
        const int row = y < centre.minY() ? 0 : y < centre.maxY() ? 1 : 2;
        for (int x = 0; x < width; ++x) {
            const int column = x < centre.minX() ? 0 : x < centre.maxX() ? 1 : 2;
            const engine::Color4B& c = colors[row * 3 + column];
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    writePng(m_pack.path() / path, engine::Image(width, height, std::move(rgba)));
}

} // namespace uitest
