/*
 * Compiles and links shader programs and keeps their sources, so the same object can be built
 * again on a new GL context. The path is sources, compileShaders(), link(), then updateUniforms(),
 * and each step relies on the one before. A failed compile or link leaves the object with no GL
 * names and unlinked, and use() then does nothing. Every object registers itself in a process-wide
 * set, which resetAll() and rebuildAll() walk. After a lost context the names have to be forgotten
 * first and built again once a new context is current.
 */
#include "engine/render/GLProgram.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/GLCheck.hpp"
#include "engine/render/RedrawTracker.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/resources/FileUtils.hpp"

#include <GLES2/gl2.h>

#include <unordered_set>
#include <vector>

namespace engine {
namespace {
std::unordered_set<GLProgram*>& livePrograms()
{
    // Allocated and left alive for the whole process, so a program destroyed during exit can still
    // erase itself from the set.
    static auto* programs = new std::unordered_set<GLProgram*>();
    return *programs;
}

// The constructor and each successful link() draw from this one counter, so no two programs share
// a serial and a relinked program gets a new one.
std::uint64_t g_nextSerial = 1;


// The attribute names here must match the ones link() binds to fixed indices, and the uniform name
// the one updateUniforms() looks up.
const char* kPositionTextureColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 CC_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Multiplies the vertex colour with the texel, so a white opaque vertex shows the texture
// unchanged.
const char* kPositionTextureColorFragment = R"(
precision mediump float;
uniform sampler2D CC_Texture0;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

std::string infoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram) glCheck(glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length));
    else glCheck(glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length));
    // GL counts the terminating zero in the length, so 1 means an empty log as much as 0 does.
    if (length <= 1) return "no log";
    std::vector<char> text(static_cast<std::size_t>(length));
    if (isProgram) glCheck(glGetProgramInfoLog(object, length, nullptr, text.data()));
    else glCheck(glGetShaderInfoLog(object, length, nullptr, text.data()));
    std::string result(text.data());
    while (!result.empty() && (result.back() == '\n' || result.back() == ' ')) result.pop_back();
    // Drivers write logs of several lines; joined with spaces, the text stays within one log
    // entry.
    for (char& c : result) if (c == '\n') c = ' ';
    return result;
}

// Returns a shader name the caller owns, or 0 after logging why. A shader that fails to compile is
// deleted here, so the caller has nothing to release in that case.
GLuint compile(GLenum type, const std::string& source)
{
    GLuint shader = 0;
    glCheck(shader = glCreateShader(type));
    // glCreateShader gives 0 when it cannot create the object, as happens without a current
    // context. Stopping here avoids asking for the info log of a shader that does not exist.
    if (shader == 0) {
        log("[Error] -- compile shader failed: no GL context, no program");
        return 0;
    }
    const char* text = source.c_str();
    glCheck(glShaderSource(shader, 1, &text, nullptr));
    glCheck(glCompileShader(shader));
    GLint ok = GL_FALSE;
    glCheck(glGetShaderiv(shader, GL_COMPILE_STATUS, &ok));
    if (!ok) {
        log("[Error] -- compile %s shader failed: %s, no program",
            type == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(shader, false).c_str());
        glCheck(glDeleteShader(shader));
        return 0;
    }
    return shader;
}

// Links a compiled program and looks its uniforms up, ready to draw with.
bool linkForUse(GLProgram& program)
{
    // Locations belong to one link of the program, so they are looked up only after it has
    // succeeded.
    if (!program.link()) return false;
    program.updateUniforms();
    return true;
}

} // namespace

RefPtr<GLProgram> GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource)
{
    // The init step counts as successful only if compiling and linking both work; && stops at the
    // first that fails.
    return adoptIfInit(new GLProgram(),
                       [&](GLProgram& p) { return p.initWithSources(vertexSource, fragmentSource) && linkForUse(p); });
}

RefPtr<GLProgram> GLProgram::createWithFiles(const std::string& vertexFile, const std::string& fragmentFile)
{
    return adoptIfInit(new GLProgram(),
                       [&](GLProgram& p) { return p.initWithFiles(vertexFile, fragmentFile) && linkForUse(p); });
}

GLProgram::GLProgram() : m_serial(g_nextSerial++) { livePrograms().insert(this); }

GLProgram::~GLProgram()
{
    // Leaves the set before the GL objects go, so resetAll() and rebuildAll() cannot reach a
    // half-destroyed program.
    livePrograms().erase(this);
    deleteObjects();
}

void GLProgram::resetAll()
{
    // Makes no GL calls, so it can run when the old context is already gone.
    for (GLProgram* program : livePrograms()) program->reset();
}

void GLProgram::rebuildAll()
{
    // Copies the set into owning pointers first: each program stays alive until the loop ends, and
    // the loop does not depend on the set staying unchanged while programs are rebuilt.
    std::vector<RefPtr<GLProgram>> programs(livePrograms().begin(), livePrograms().end());
    // Programs that were never given a vertex source are passed over silently, since they have
    // nothing to build from.
    for (const auto& program : programs)
        if (!program->m_vertexSource.empty() && !program->rebuild())
            log("[Error] -- rebuild program failed after a lost context: it draws nothing");
}

void GLProgram::deleteObjects()
{
    if (m_program != 0) {
        // The renderer is told before the name is freed, because GL may hand the same number to a
        // program created later.
        Renderer::shared().forgetProgram(m_program);
        glCheck(glDeleteProgram(m_program));
    }
    if (m_vertexShader != 0) glCheck(glDeleteShader(m_vertexShader));
    if (m_fragmentShader != 0) glCheck(glDeleteShader(m_fragmentShader));
    // Zeroing the names makes a second call harmless, which matters because compileShaders(), a
    // failed link() and the destructor all come through here.
    m_program = m_vertexShader = m_fragmentShader = 0;
    m_linked = false;
    m_mvpLocation = m_textureLocation = -1;
}

bool GLProgram::initWithSources(const std::string& vertexSource, const std::string& fragmentSource)
{
    // Sources are stored before compiling, so they remain even if this compile fails, and
    // rebuild() can try them again later.
    m_vertexSource = vertexSource;
    m_fragmentSource = fragmentSource;
    return compileShaders();
}

bool GLProgram::initWithFiles(const std::string& vertexFile, const std::string& fragmentFile)
{
    auto vertex = FileUtils::shared().readText(vertexFile);
    auto fragment = FileUtils::shared().readText(fragmentFile);
    if (!vertex || !fragment) {
        // When both files are missing, the message names the vertex file.
        log("[Error] -- read shader failed: %s, no program", (!vertex ? vertexFile : fragmentFile).c_str());
        return false;
    }
    return initWithSources(*vertex, *fragment);
}

bool GLProgram::compileShaders()
{
    // Drops the objects of an earlier build first; a rebuild that then fails leaves the program
    // empty, not on its old code.
    deleteObjects();
    // Both shaders are compiled before either result is checked, so one run logs the errors of
    // both.
    m_vertexShader = compile(GL_VERTEX_SHADER, m_vertexSource);
    m_fragmentShader = compile(GL_FRAGMENT_SHADER, m_fragmentSource);
    if (m_vertexShader == 0 || m_fragmentShader == 0) {
        // Frees whichever of the two did compile.
        deleteObjects();
        return false;
    }
    glCheck(m_program = glCreateProgram());
    glCheck(glAttachShader(m_program, m_vertexShader));
    glCheck(glAttachShader(m_program, m_fragmentShader));
    return true;
}

// Remembers the binding and passes it on if a program object exists. GL applies attribute bindings
// at link time, so a program already linked keeps its old layout until it is linked again. Binding
// a name a second time replaces its index.
void GLProgram::bindAttribLocation(const std::string& name, int index)
{
    for (auto& binding : m_attribBindings) {
        if (binding.first == name) {
            binding.second = index;
            if (m_program != 0) glCheck(glBindAttribLocation(m_program, static_cast<GLuint>(index), name.c_str()));
            return;
        }
    }
    m_attribBindings.emplace_back(name, index);
    if (m_program != 0) glCheck(glBindAttribLocation(m_program, static_cast<GLuint>(index), name.c_str()));
}

// Needs the shaders compileShaders() attached. On success they are detached and deleted, so
// another link has to go through rebuild(), which compiles afresh. On failure every GL object of
// the program is deleted.
bool GLProgram::link()
{
    if (m_program == 0) {
        log("[Error] -- link program failed: nothing compiled, no program");
        return false;
    }
    // The renderer feeds attributes 0, 1 and 2 for every program; names a program lacks are ignored.
    glCheck(glBindAttribLocation(m_program, kAttribPosition, "a_position"));
    glCheck(glBindAttribLocation(m_program, kAttribColor, "a_color"));
    glCheck(glBindAttribLocation(m_program, kAttribTexCoord, "a_texCoord"));
    // Bound after the standard three: for a name such as "a_color" the latest binding counts, so
    // the game's choice overrides the engine's.
    for (const auto& [name, index] : m_attribBindings)
        glCheck(glBindAttribLocation(m_program, static_cast<GLuint>(index), name.c_str()));
    glCheck(glLinkProgram(m_program));
    GLint ok = GL_FALSE;
    glCheck(glGetProgramiv(m_program, GL_LINK_STATUS, &ok));
    if (!ok) {
        // The log has to be read before deleteObjects() frees the program it belongs to.
        log("[Error] -- link program failed: %s, no program", infoLog(m_program, true).c_str());
        deleteObjects();
        return false;
    }
    // The shaders are no longer needed once linked; dropping them now keeps reset() simple.
    glCheck(glDetachShader(m_program, m_vertexShader));
    glCheck(glDetachShader(m_program, m_fragmentShader));
    glCheck(glDeleteShader(m_vertexShader));
    glCheck(glDeleteShader(m_fragmentShader));
    m_vertexShader = m_fragmentShader = 0;
    m_linked = true;
    // Linked again, it draws what its new code says.
    m_serial = g_nextSerial++;
    RedrawTracker::noteChange();
    return true;
}

void GLProgram::updateUniforms()
{
    if (!m_linked) return;
    glCheck(m_mvpLocation = glGetUniformLocation(m_program, "CC_MVPMatrix"));
    glCheck(m_textureLocation = glGetUniformLocation(m_program, "CC_Texture0"));
    // glUniform1i writes to the program in use, so this one has to be made current first.
    Renderer::shared().useProgram(m_program);
    // The location is -1 when the shader has no such sampler or the compiler dropped it. Otherwise
    // the sampler is pointed at texture unit 0, a setting the program keeps until it is linked
    // again.
    if (m_textureLocation >= 0) glCheck(glUniform1i(m_textureLocation, 0));
}

void GLProgram::use()
{
    if (m_linked) Renderer::shared().useProgram(m_program);
}

// Forgets the names without deleting them: they belonged to the lost context, and the same numbers
// may name other objects in a new one. The serial stays until the next successful link.
void GLProgram::reset()
{
    m_program = m_vertexShader = m_fragmentShader = 0;
    m_linked = false;
    m_mvpLocation = m_textureLocation = -1;
}

bool GLProgram::rebuild()
{
    // Both sources are needed; without them the existing GL objects are left untouched.
    if (m_vertexSource.empty() || m_fragmentSource.empty()) return false;
    if (!compileShaders() || !link()) return false;
    updateUniforms();
    return true;
}

const char* GLProgram::positionTextureColorVertexSource() { return kPositionTextureColorVertex; }
const char* GLProgram::positionTextureColorFragmentSource() { return kPositionTextureColorFragment; }

} // namespace engine
