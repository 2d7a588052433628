// The busy story frame: a full-screen background, three figures of three sprites each (body,
// eyes, mouth), a text window with 120 glyphs, and 40 moving sprites, run through
// Director::mainLoop on the headless GL context. Target: at most 8 draw calls and under 0.2 ms
// of CPU for update + visit + batching.
//
// Textures are laid out as a game ships them: one picture for the background, one sheet per
// figure holding its body and its eye and mouth frames, one sheet for the window and the
// effect sprites (petals), and the font's atlas. Draw order keeps each sheet's sprites together,
// so the frame is six batches: background, three figures, petals with the window, glyphs.
//
// Time is the main thread's CPU time for one mainLoop() (actions, timers, the tree's visit, quad
// batching and GL submission); the GPU work (llvmpipe's raster threads) is waited for outside
// the measurement with glFinish. Counters: draw_calls and quads of the frame, wall_us.
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/GLProgramCache.hpp"
#include "engine/render/HeadlessContext.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/text/LabelBMFont.hpp"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

using namespace engine;

namespace {

RefPtr<Texture2D> sheet(int w, int h, std::uint8_t shade)
{
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4, shade);
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return Texture2D::createWithImage(Image(w, h, std::move(pixels)));
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Cycles a sprite through frames of its sheet, one step per frame (lip movement, blinking).
class FrameCycler : public Node {
public:
    static RefPtr<FrameCycler> create(Sprite* target, std::vector<Rect> frames)
    {
        auto node = RefPtr<FrameCycler>::adopt(new FrameCycler());
        node->m_target = target;
        node->m_frames = std::move(frames);
        return node;
    }
    void update(float) override { m_target->setTextureRect(m_frames[m_step++ % m_frames.size()]); }

private:
    Sprite* m_target = nullptr;   // borrowed: a sibling in the same figure
    std::vector<Rect> m_frames;
    std::size_t m_step = 0;
};

RefPtr<Scene> busyStoryScene()
{
    auto scene = Scene::create();
    auto background = Sprite::createWithTexture(sheet(1280, 720, 90).get());
    background->setScale(0.375f);
    background->setPosition(240, 135);
    scene->addChild(background.get());

    // Figure sheets: body 420 × 720 at the left, five eye and five mouth frames beside it.
    const float slots[] = {80, 240, 400};
    for (int f = 0; f < 3; ++f) {
        RefPtr<Texture2D> figureSheet = sheet(1024, 1024, std::uint8_t(120 + 30 * f));
        auto figure = Node::create();
        figure->setPosition(slots[f], 0);
        auto body = Sprite::createWithTexture(figureSheet.get(), Rect(0, 0, 420, 720));
        body->setScale(0.375f);
        body->setAnchorPoint(Vec2(0.5f, 0));
        figure->addChild(body.get());
        std::vector<Rect> eyeFrames, mouthFrames;
        for (int i = 0; i < 5; ++i) {
            eyeFrames.emplace_back(430, float(i * 100), 200, 80);
            mouthFrames.emplace_back(640, float(i * 100), 120, 60);
        }
        auto eyes = Sprite::createWithTexture(figureSheet.get(), eyeFrames[4]);
        auto mouth = Sprite::createWithTexture(figureSheet.get(), mouthFrames[4]);
        eyes->setScale(0.375f);
        mouth->setScale(0.375f);
        eyes->setPosition(0, 200);
        mouth->setPosition(0, 180);
        figure->addChild(eyes.get());
        figure->addChild(mouth.get());
        auto blink = FrameCycler::create(eyes.get(), eyeFrames);
        auto speech = FrameCycler::create(mouth.get(), mouthFrames);
        figure->addChild(blink.get());
        figure->addChild(speech.get());
        blink->scheduleUpdate();
        speech->scheduleUpdate();
        scene->addChild(figure.get());
    }

    // One sheet for the interface and the effect sprites.
    RefPtr<Texture2D> uiSheet = sheet(1024, 512, 200);
    for (int i = 0; i < 40; ++i) {
        auto petal = Sprite::createWithTexture(uiSheet.get(), Rect(980, float((i % 8) * 40), 40, 40));
        petal->setScale(0.4f);
        petal->setPosition(float(12 * i), float(250 - (i % 5) * 30));
        petal->setOpacity(std::uint8_t(150 + i * 2));
        petal->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(1.5f, Vec2(20, -40)), MoveBy::create(1.5f, Vec2(-20, 40)))));
        scene->addChild(petal.get());
    }
    auto window = Sprite::createWithTexture(uiSheet.get(), Rect(0, 0, 960, 224));
    window->setScale(0.375f);
    window->setAnchorPoint(Vec2(0.5f, 0));
    window->setPosition(30 + 240, 0);
    scene->addChild(window.get());

    // Three lines of 40 characters, as the text window's line labels hold them.
    const std::string line = "きょうはいいてんきですね、そとへあそびにいきましょう。ほんとうにいいひですね！！";
    for (int i = 0; i < 3; ++i) {
        auto label = LabelBMFont::create(line, "testFont.fnt");
        if (!label) return nullptr;
        label->setAnchorPoint(Vec2(0, 0));
        label->setScale(0.49f);
        label->setPosition(105, 52 - 25 * i);
        if (i == 1) label->getGlyphAt(5)->setColor(Color3B(255, 255, 35));   // a glossary word
        scene->addChild(label.get());
    }
    return scene;
}

void BM_BusyStoryFrame(benchmark::State& state)
{
    logging::setQuiet(true);
    FileUtils::shared().setSearchPaths({MIRAV_CONTENT_DIR});
    std::unique_ptr<HeadlessContext> context = HeadlessContext::create(1280, 720);
    if (!context) {
        state.SkipWithError("no EGL device for a headless context");
        return;
    }
    context->makeCurrent();
    GLView& view = GLView::shared();
    view.setContext(context.get());
    view.setFrameSize(Size(1280, 720));
    view.setDesignResolutionSize(Size(480, 270));
    Renderer::shared().setGLDefaults();
    GLProgramCache::shared().loadDefaultPrograms();

    Director& director = Director::shared();
    RefPtr<Scene> scene = busyStoryScene();
    if (!scene) {
        state.SkipWithError("testFont.fnt did not load: build the content first");
        return;
    }
    director.runWithScene(scene.get());
    // The busy frame itself, drawn whole every frame (what drawing only the changes saves is
    // bench/frame's).
    director.setRedrawEveryFrame(true);
    for (int i = 0; i < 10; ++i) director.mainLoop();   // settle: scene applied, caches warm
    glFinish();

    double wallTotal = 0;
    for (auto _ : state) {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuSeconds();
        director.mainLoop();
        const double cpu = threadCpuSeconds() - cpuStart;
        wallTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        state.SetIterationTime(cpu);
        glFinish();   // the GPU's share of the frame stays out of the measurement
    }
    state.counters["draw_calls"] = Renderer::shared().drawCallsLastFrame();
    state.counters["quads"] = Renderer::shared().quadsThisFrame();   // not reset until the next frame
    state.counters["wall_us"] = benchmark::Counter(wallTotal * 1e6 / double(state.iterations()));
    state.SetLabel("target: <= 8 draw calls, < 0.2 ms CPU");

    director.reset();
    view.setContext(nullptr);
}
BENCHMARK(BM_BusyStoryFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
