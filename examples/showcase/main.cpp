// engine-showcase: the engine alone (with the desktop host's window), in one short program. A title scene fades through black into
// a scene with the content's background picture, tinted and translucent sprites, a Japanese
// bitmap label with a colour per glyph, a ticker label clipped to a box (scissor), and a
// render-texture copy of the scene shown as a thumbnail (flipped, as render textures come out
// bottom-up).
//
//   engine-showcase [--headless] [--screenshot FILE] [--frames N] [--content DIR]
//
// Headless it draws N frames (default 120) on the EGL surfaceless context and writes the last
// one to FILE; it fails when the frame is one flat colour. With a display it opens a window that
// runs until Esc or closing it, or for N frames when --frames is given.
#include "../ExampleSupport.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "host/desktop/SdlWindowContext.hpp"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <string>

using namespace engine;

namespace {

const char* const kFont = "testFont.fnt";

// Draws its children only inside a rectangle of design points.
class ClipNode : public Node {
public:
    static RefPtr<ClipNode> create(const Rect& clip)
    {
        auto node = RefPtr<ClipNode>::adopt(new ClipNode());
        node->m_clip = clip;
        return node;
    }
    void visit(Renderer& renderer, const VisitState& parent) override
    {
        if (!isVisible()) return;
        renderer.setScissor(&m_clip);
        Node::visit(renderer, parent);
        renderer.setScissor(nullptr);
    }

private:
    Rect m_clip;
};

Color3B hue(float h)
{
    auto channel = [h](float offset) {
        float v = std::fabs(std::fmod(h * 6 + offset, 6.0f) - 3) - 1;
        return std::uint8_t(255 * std::fmin(1.0f, std::fmax(0.0f, v)));
    };
    return {channel(0), channel(4), channel(2)};
}

RefPtr<Scene> titleScene()
{
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(20, 24, 48, 255)).get());
    auto title = LabelBMFont::create("エンジン・ショーケース\nengine showcase", kFont, LabelBMFont::Alignment::Center);
    if (title) {
        title->setPosition(240, 135);
        title->setScale(0.8f);
        scene->addChild(title.get());
    }
    return scene;
}

RefPtr<Scene> featureScene()
{
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)).get());
    auto background = Sprite::create("bg/bg_pt00.pg");
    background->setScale(0.375f);   // 1280 × 720 pictures fill the 480 × 270 screen
    background->setPosition(240, 135);
    scene->addChild(background.get());

    // Tints and opacity on one white square, and the loading spinner frames.
    auto white = Texture2D::createWithImage(Image(32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 255)));
    const Color3B tints[] = {{255, 80, 80}, {80, 255, 120}, {90, 140, 255}, {255, 230, 60}};
    const std::uint8_t opacities[] = {255, 200, 130, 60};
    for (int i = 0; i < 4; ++i) {
        auto square = Sprite::createWithTexture(white.get());
        square->setColor(tints[i]);
        square->setOpacity(opacities[i]);
        square->setPosition(40 + 44 * i, 235);
        scene->addChild(square.get());
        auto spinner = Sprite::create("in/common/loading" + std::to_string(i) + ".pg");
        spinner->setScale(0.375f);
        spinner->setPosition(40 + 44 * i, 198);
        spinner->setColor(tints[i]);
        scene->addChild(spinner.get());
    }

    // A Japanese label with a colour per glyph (set after the text, as the game does).
    if (auto label = LabelBMFont::create("ようこそ、ミラヴの世界へ！", kFont)) {
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(20, 98);
        label->setScale(0.5f);
        const std::size_t count = label->getGlyphCount();
        for (std::size_t i = 0; i < count; ++i) label->getGlyphs()[i]->setColor(hue(float(i) / float(count)));
        scene->addChild(label.get());
    }

    // A ticker that runs through a clip box; outside the box nothing of it shows.
    const Rect box(20, 28, 220, 40);
    auto frame = LayerColor::create(Color4B(0, 0, 0, 150), box.size.width, box.size.height);
    frame->setPosition(box.origin);
    scene->addChild(frame.get());
    auto clip = ClipNode::create(box);
    scene->addChild(clip.get());
    if (auto ticker = LabelBMFont::create("流れる文字は枠の中だけ ▼ clipped text ■", kFont)) {
        ticker->setAnchorPoint(Vec2(0, 0.5f));
        ticker->setScale(0.5f);
        ticker->setColor(Color3B(255, 240, 200));
        ticker->setPosition(box.minX() + 40, box.midY());
        ticker->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(2.0f, Vec2(-160, 0)), MoveBy::create(2.0f, Vec2(160, 0)))));
        clip->addChild(ticker.get());
    }

    // The scene so far, drawn into a render texture while it is not even running, shown small.
    auto copy = RenderTexture::create(480, 270);
    copy->beginWithClear(0, 0, 0, 1);
    copy->visitNode(scene.get());
    copy->end();
    auto thumbnail = Sprite::createWithTexture(copy->getTexture());
    thumbnail->setFlipY(true);   // render textures are bottom-up
    thumbnail->setScale(0.3f);
    thumbnail->setPosition(392, 55);
    scene->addChild(thumbnail.get());
    if (auto caption = LabelBMFont::create("描画テクスチャのコピー", kFont)) {
        caption->setScale(0.35f);
        caption->setPosition(392, 55 + 270 * 0.15f + 10);
        scene->addChild(caption.get());
    }
    return scene;
}

} // namespace

int main(int argc, char** argv)
{
    bool headless = false;
    std::string screenshot, content = MIRAV_CONTENT_DIR;
    int frames = 120;
    bool framesGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--headless") headless = true;
        else if (arg == "--screenshot" && i + 1 < argc) screenshot = argv[++i];
        else if (arg == "--frames" && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
            framesGiven = true;
        }
        else if (arg == "--content" && i + 1 < argc) content = argv[++i];
        else {
            std::fprintf(stderr, "usage: engine-showcase [--headless] [--screenshot FILE] [--frames N] [--content DIR]\n");
            return 2;
        }
    }
    if (!screenshot.empty() && screenshot.front() != '/')
        screenshot = (std::filesystem::current_path() / screenshot).string();

    // --- set-up ---
    FileUtils::shared().setSearchPaths({content});
    std::unique_ptr<GLContext> context = example::openContext("engine-showcase", headless);
    if (!context) return 1;
    const bool windowed = dynamic_cast<host::SdlWindowContext*>(context.get()) != nullptr;
    if (windowed && !screenshot.empty()) log("screenshots are taken headless: add --headless for %s", screenshot.c_str());
    GLView& view = GLView::shared();

    Director& director = Director::shared();
    director.runWithScene(titleScene().get());

    // --- frames ---
    bool ok = true, quit = false;
    const bool runUntilClosed = windowed && !framesGiven;
    for (int frame = 1; !quit && (runUntilClosed || frame <= frames); ++frame) {
        if (frame == 30) director.replaceScene(TransitionFade::create(1.0f, featureScene().get()).get());
        if (windowed) {
            SDL_Event event;
            while (SDL_PollEvent(&event))
                if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE))
                    quit = true;
            view.setFrameSize(context->framebufferSize());
        }
        director.mainLoop();
        // A window has swapped its buffers by now, so only headless frames can be read back.
        if (frame == frames && !screenshot.empty() && !windowed) ok = example::saveScreenshot(*context, screenshot) && ok;
    }

    // --- tear-down ---
    director.reset();
    view.setContext(nullptr);
    return ok ? 0 : 1;
}
