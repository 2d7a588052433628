/*
 * Checks the sepia and normal programs by what they draw as well as by what the cache holds. The
 * fixture empties the shared program cache and points the file search at the content directory; a
 * test then fills the cache with addCustomShaders, fetches programs by key and draws a white quad
 * whose centre pixel is compared with a known colour. The other cases rebuild the programs after a
 * lost context and build them from a directory that holds only part of the sepia shader.
 */
#include "stage/CustomShaders.hpp"

#include "engine/render/Renderer.hpp"
#include "engine/render/ContextRecovery.hpp"
#include "engine/render/GLProgram.hpp"
#include "engine/render/GLProgramCache.hpp"
#include "engine/resources/FileUtils.hpp"

#include "support/GLTestSupport.hpp"

#include <GLES2/gl2.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace enginetest;

namespace {
class CustomShadersTest : public GLTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first and the cache is emptied next, so a program left by an
        // earlier test cannot satisfy a lookup here.
        GLTest::SetUp();
        GLProgramCache::shared().clear();
        FileUtils::shared().setSearchPaths({MIRAV_CONTENT_DIR});
        useScreen(480, 270, {480, 270});
    }
    void TearDown() override
    {
        GLProgramCache::shared().clear();
        GLTest::TearDown();
    }
    // A white square drawn with `program` in the middle of the screen; the colour it came out.
    Color4B drawWhiteWith(GLProgram* program)
    {
        auto white = solidTexture(4, 4, {255, 255, 255, 255});
        drawFrame([&](Renderer& r) {
            r.addQuad(white.get(), program, BlendFunc::kAlphaPremultiplied, quadFor({200, 100, 80, 70}));
        });
        // The quad spans x 200 to 280 and y 100 to 170, so its centre (240, 135) is also the
        // middle of the 480 × 270 screen.
        return pixelAtDesign(grab(), {240, 135});
    }
};
const Color4B kSepiaWhite{255, 189, 110, 255};
} // namespace

TEST_F(CustomShadersTest, BothProgramsAreCachedWithTheirAttributesAndSepiaTurnsWhiteBrown)
{
    ASSERT_TRUE(addCustomShaders());
    GLProgram* sepia = GLProgramCache::shared().programForKey(kShaderSepiaKey);
    GLProgram* normal = GLProgramCache::shared().programForKey(kShaderNormalKey);
    ASSERT_TRUE(sepia && normal);
    for (GLProgram* p : {sepia, normal}) {
        EXPECT_EQ(glGetAttribLocation(p->programId(), "a_position"), 0);
        EXPECT_EQ(glGetAttribLocation(p->programId(), "a_texCoord"), 2);
    }
    EXPECT_TRUE(colorNear(drawWhiteWith(sepia), kSepiaWhite, 4));
    EXPECT_TRUE(colorNear(drawWhiteWith(normal), {255, 255, 255, 255}));
}

TEST_F(CustomShadersTest, AfterALostContextBothKeysHoldWorkingProgramsAndOldHoldersStillDraw)
{
    ASSERT_TRUE(addCustomShaders());
    // Holds a reference taken before the loss, as a node would, so the last check draws through
    // the old pointer and not through a new lookup.
    RefPtr<GLProgram> heldByANode = GLProgramCache::shared().programForKey(kShaderSepiaKey);

    ASSERT_TRUE(m_context->recreateContext());
    recoverLostContext();
    // Capturing starts after the recovery, so both messages must come from reloadCustomShaders
    // itself.
    LogCapture log;
    ASSERT_TRUE(reloadCustomShaders());
    EXPECT_TRUE(log.contains("sepia added"));
    EXPECT_TRUE(log.contains("normal added"));

    GLProgram* sepia = GLProgramCache::shared().programForKey(kShaderSepiaKey);
    ASSERT_TRUE(sepia && GLProgramCache::shared().programForKey(kShaderNormalKey));
    EXPECT_TRUE(colorNear(drawWhiteWith(sepia), kSepiaWhite, 4));
    EXPECT_TRUE(colorNear(drawWhiteWith(heldByANode.get()), kSepiaWhite, 4));
}

TEST_F(CustomShadersTest, AMissingSepiaFileLeavesSepiaOutWithOneLineAndStillAddsNormal)
{
    auto dir = scratchDirectory("no-sepia");
    std::filesystem::create_directories(dir / "shaders");
    std::ofstream(dir / "shaders/sepia.vsh") << "attribute vec4 a_position; void main() { gl_Position = a_position; }";
    // Replaces the content directory in the search path, so the complete sepia files there cannot
    // be found and only the lone vertex file remains.
    FileUtils::shared().setSearchPaths({dir.string()});
    LogCapture log;
    EXPECT_FALSE(addCustomShaders());
    EXPECT_EQ(GLProgramCache::shared().programForKey(kShaderSepiaKey), nullptr);
    EXPECT_NE(GLProgramCache::shared().programForKey(kShaderNormalKey), nullptr);
    EXPECT_TRUE(log.contains("[Error] -- sepia shader did not build"));
}
