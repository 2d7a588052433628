#include "support/GLTestSupport.hpp"

#include "engine/render/ContextRecovery.hpp"
#include "engine/render/GLProgram.hpp"
#include "engine/render/GLProgramCache.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/TextureCache.hpp"

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace enginetest;

namespace {
const char* kGreenFragment = R"(
precision mediump float;
uniform sampler2D CC_Texture0;
varying vec2 v_texCoord;
void main() { gl_FragColor = vec4(0.0, texture2D(CC_Texture0, v_texCoord).a, 0.0, 1.0); }
)";

class ContextRecoveryTest : public GLTest {};
} // namespace

TEST_F(ContextRecoveryTest, AfterALostContextTexturesAndProgramsDrawAgain)
{
    const auto dir = scratchDirectory("context");
    {
        auto png = Image(2, 2, std::vector<std::uint8_t>(16, 255)).encodePng().value();   // opaque white
        std::ofstream(dir / "white.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    FileUtils::shared().setSearchPaths({dir.string()});
    Texture2D* fromFile = TextureCache::shared().addImage("white.png");
    ASSERT_TRUE(fromFile);
    auto fromPixels = solidTexture(2, 2, {255, 0, 0, 255});      // kept pixels, no file
    auto green = GLProgram::createWithSources(GLProgram::positionTextureColorVertexSource(), kGreenFragment);
    ASSERT_TRUE(green);                                             // held by a node only, not cached
    auto rt = RenderTexture::create(8, 8);
    ASSERT_TRUE(rt);

    ASSERT_TRUE(m_context->recreateContext());
    recoverLostContext();

    drawFrame([&](Renderer& r) {
        r.addQuad(fromFile, nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(0, 0, 50, 100)));
        r.addQuad(fromPixels.get(), nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(50, 0, 50, 100)));
        r.addQuad(fromPixels.get(), green.get(), BlendFunc::kAlphaPremultiplied, quadFor(Rect(100, 0, 50, 100)));
    });
    Grab g = grab();
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {25, 50}), {255, 255, 255, 255}));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {75, 50}), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {125, 50}), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {175, 50}), {0, 0, 0, 255}));

    // The render texture takes drawing again (blank after the loss).
    rt->beginWithClear(0, 0, 1, 1);
    rt->end();
    auto picture = rt->newImage();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(colorNear({picture->pixels()[0], picture->pixels()[1], picture->pixels()[2], picture->pixels()[3]},
                          {0, 0, 255, 255}));

    TextureCache::shared().removeAllTextures();
    FileUtils::shared().setSearchPaths({});
    std::filesystem::remove_all(dir);
}
