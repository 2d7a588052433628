// The phone library on its own, started as a phone host starts it: a JVM loads it into a process
// that holds no other copy of the game (this program does not link it), and a rendering thread of
// the host's makes a GL context current, calls the renderer entry and draws frames. The game
// finds its resources and its writable directory through the host's calls, nothing else.
#include "tests/host/jni/JvmFixture.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The host's side of GL: a pbuffer stands for its window surface, on Mesa's surfaceless platform.
jboolean JNICALL makeContextCurrent(JNIEnv*, jclass, jint width, jint height)
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return JNI_FALSE;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_ES_API))
        return JNI_FALSE;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) return JNI_FALSE;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT) return JNI_FALSE;
    return eglMakeCurrent(display, surface, surface, context) ? JNI_TRUE : JNI_FALSE;
}

jint JNICALL colorsInFrame(JNIEnv*, jclass)
{
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    EGLint width = 0, height = 0;
    eglQuerySurface(eglGetCurrentDisplay(), surface, EGL_WIDTH, &width);
    eglQuerySurface(eglGetCurrentDisplay(), surface, EGL_HEIGHT, &height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::set<std::uint32_t> colors;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        colors.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    return static_cast<jint>(colors.size());
}

// The game's log goes to stderr here, as a phone's goes to the system log: into a file while it runs.
class StderrToFile {
public:
    explicit StderrToFile(const fs::path& file) : m_file(file)
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrToFile() { restore(); }
    std::string restore()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
        }
        std::ifstream in(m_file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    fs::path m_file;
    int m_saved = -1;
};

void setMainActivityString(const char* field, const std::string& value)
{
    JNIEnv* env = jvmtest::g_env;
    jclass mirav = jvmtest::findClass("Mirav");
    jstring text = env->NewStringUTF(value.c_str());
    env->SetStaticObjectField(mirav, env->GetStaticFieldID(mirav, field, "Ljava/lang/String;"), text);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(mirav);
}

} // namespace

// The library exported no renderer entry, and nothing on the phone gave the game a writable
// directory: saves and the voice clock database had no home there.
TEST(PhoneStart, TheLibraryAloneStartsTheGameAndKeepsItsFilesInTheDirectoryTheHostGave)
{
    JNIEnv* env = jvmtest::g_env;
    jclass start = jvmtest::findClass("PhoneStart");
    const JNINativeMethod helpers[] = {
        {const_cast<char*>("makeContextCurrent"), const_cast<char*>("(II)Z"), reinterpret_cast<void*>(makeContextCurrent)},
        {const_cast<char*>("colorsInFrame"), const_cast<char*>("()I"), reinterpret_cast<void*>(colorsInFrame)},
    };
    ASSERT_EQ(env->RegisterNatives(start, helpers, 2), JNI_OK);

    const fs::path data = fs::current_path() / "phone-data";
    setMainActivityString("resourceDirectory", std::string(MIRAV_CONTENT_DIR) + "/");
    setMainActivityString("writableDirectory", data.string() + "/");

    StderrToFile capture(fs::current_path() / "phone.log");
    jstring library = env->NewStringUTF(MIRAV_TEST_JNI_LIBRARY);
    // 1.5 s of frames: the loading steps take about 0.6 s.
    jint colors = env->CallStaticIntMethod(start, env->GetStaticMethodID(start, "run", "(Ljava/lang/String;III)I"),
                                           library, 1280, 720, 90);
    const bool raised = env->ExceptionCheck();
    if (raised) env->ExceptionDescribe();
    env->DeleteLocalRef(library);
    env->DeleteLocalRef(start);
    const std::string log = capture.restore();
    ASSERT_FALSE(raised) << log;
    ASSERT_GE(colors, 0) << "no GL context for the host's rendering thread";

    std::size_t at = 0;
    for (const std::string& line : {"NativeLauncher::getResourceDirectory() = " + std::string(MIRAV_CONTENT_DIR) + "/",
                                   "NativeLauncher::getWritableDirectory() = " + data.string() + "/",
                                   std::string("[Load] Start"), std::string("[Load] RederErave DB"),
                                   std::string("[Load] End")}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n" << log;
    }
    EXPECT_EQ(log.find("[Error]"), std::string::npos) << log;
    EXPECT_GT(colors, 1) << "every frame looked at is one flat colour";

    // The voice clock's database and the user defaults the loading stored (its version).
    std::ifstream database(data / "databases/ovg_mirav.db", std::ios::binary);
    std::string header(15, '\0');
    database.read(header.data(), 15);
    EXPECT_EQ(header, "SQLite format 3");
    std::ifstream defaults(data / "userdefaults.plist");
    std::stringstream stored;
    stored << defaults.rdbuf();
    EXPECT_NE(stored.str().find("<key>database_version_key</key>"), std::string::npos) << stored.str();
}
