#include "support/GLTestSupport.hpp"

#include "engine/render/GLProgram.hpp"
#include "engine/render/GLProgramCache.hpp"

#include <GLES2/gl2.h>

using namespace engine;
using namespace enginetest;

namespace {
// Swaps red and blue, so a program's effect shows in the pixels.
const char* kSwapFragment = R"(
precision mediump float;
uniform sampler2D CC_Texture0;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() { gl_FragColor = (v_fragmentColor * texture2D(CC_Texture0, v_texCoord)).bgra; }
)";

// Positions and texture coordinates only, as the game's own effect shaders are written.
const char* kPlainVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 CC_MVPMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() { gl_Position = CC_MVPMatrix * a_position; v_fragmentColor = vec4(1.0); v_texCoord = a_texCoord; }
)";

class GLProgramTest : public GLTest {
protected:
    Color4B drawWith(GLProgram* program, Texture2D* texture)
    {
        drawFrame([&](Renderer& r) {
            r.addQuad(texture, program, BlendFunc::kAlphaPremultiplied, quadFor(Rect(0, 0, 200, 100)));
        });
        return pixelAtDesign(grab(), {100, 50});
    }
};
} // namespace

TEST_F(GLProgramTest, ProgramBuiltFromSourcesBindsTheStandardAttributesAndDraws)
{
    auto program = RefPtr<GLProgram>::adopt(new GLProgram());
    ASSERT_TRUE(program->initWithSources(kPlainVertex, kSwapFragment));
    program->bindAttribLocation("a_position", GLProgram::kAttribPosition);
    program->bindAttribLocation("a_texCoord", GLProgram::kAttribTexCoord);
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    EXPECT_EQ(glGetAttribLocation(program->programId(), "a_position"), 0);
    EXPECT_EQ(glGetAttribLocation(program->programId(), "a_texCoord"), 2);
    EXPECT_GE(program->mvpMatrixLocation(), 0);
    EXPECT_GE(program->textureLocation(), 0);

    auto red = solidTexture(4, 4, {255, 0, 0, 255});
    EXPECT_TRUE(colorNear(drawWith(program.get(), red.get()), {0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(drawWith(nullptr, red.get()), {255, 0, 0, 255}));
}

TEST_F(GLProgramTest, BrokenSourceGivesALogLineAndNoProgram)
{
    LogCapture log;
    EXPECT_FALSE(GLProgram::createWithSources(kPlainVertex, "void main() { gl_FragColor = nonsense; }"));
    EXPECT_TRUE(log.contains("[Error] -- compile fragment shader failed"));
    LogCapture missing;
    EXPECT_FALSE(GLProgram::createWithFiles("shaders/none.vsh", "shaders/none.fsh"));
    EXPECT_TRUE(missing.contains("shaders/none.vsh"));
}

TEST_F(GLProgramTest, ResetThenRebuildRestoresTheSameProgramObject)
{
    GLProgramCache& cache = GLProgramCache::shared();
    auto program = GLProgram::createWithSources(GLProgram::positionTextureColorVertexSource(), kSwapFragment);
    ASSERT_TRUE(program);
    cache.addProgram(program.get(), "ShaderSwap");
    GLProgram* standard = cache.defaultProgram();
    ASSERT_TRUE(standard);

    cache.resetAll();
    EXPECT_FALSE(cache.programForKey("ShaderSwap")->isLinked());
    cache.rebuildAll();
    cache.reloadDefaultPrograms();
    EXPECT_EQ(cache.programForKey("ShaderSwap"), program.get());
    EXPECT_EQ(cache.defaultProgram(), standard);

    auto red = solidTexture(4, 4, {255, 0, 0, 255});
    EXPECT_TRUE(colorNear(drawWith(program.get(), red.get()), {0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(drawWith(nullptr, red.get()), {255, 0, 0, 255}));
    EXPECT_EQ(cache.programForKey("ShaderUnknown"), nullptr);
}
