// ProgramRun: checks what the game cannot start without before anything is created, so a wrong
// --content gives one clear message instead of a black window; then the frame loop.
// The log file written by --log carries the frame number in front of each line ("#42 [Load] Start"),
// which is how the tests see that things happen in separate frames.
#include "main/ProgramRun.hpp"

#include "app/bridge/HostEntryPoints.hpp"
#include "app/frame/AppController.hpp"
#include "app/frame/AppEntries.hpp"
#include "app/frame/RootScene.hpp"
#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/NotificationCenter.hpp"
#include "engine/base/Random.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/render/HeadlessContext.hpp"
#include "engine/render/Image.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "host/desktop/SdlWindowContext.hpp"
#include "main/DriveRunner.hpp"
#include "story/script/StoryCoverage.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Files the game cannot run without: the font every text is drawn with and the sepia shader.
const char* const kRequiredContent[] = {"testFont.fnt", "shaders/sepia.vsh", "shaders/sepia.fsh"};

std::string withSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// The page pictures a .fnt names ("page id=0 file=\"testFont_0.png\"").
std::vector<std::string> fontPages(const fs::path& fontFile)
{
    std::vector<std::string> pages;
    std::ifstream in(fontFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("page ", 0) != 0) continue;
        auto at = line.find("file=\"");
        if (at == std::string::npos) continue;
        auto end = line.find('"', at + 6);
        if (end != std::string::npos) pages.push_back(line.substr(at + 6, end - at - 6));
    }
    return pages;
}

bool checkResourceDirectory(const std::string& dir, std::string& problem)
{
    DIR* handle = ::opendir(dir.c_str());
    if (!handle) {
        problem = "cannot read the resource directory " + dir + ": " + std::strerror(errno);
        return false;
    }
    ::closedir(handle);
    for (const char* name : kRequiredContent) {
        fs::path file = fs::path(dir) / name;
        std::ifstream in(file, std::ios::binary);
        if (!in || in.peek() == std::ifstream::traits_type::eof()) {
            problem = "the resource directory " + dir + " has no readable " + name +
                      " (is the content built? scripts/build.sh builds it)";
            return false;
        }
    }
    fs::path font = fs::path(dir) / "testFont.fnt";
    auto pages = fontPages(font);
    if (pages.empty()) {
        problem = std::string("the font ") + font.string() + " names no page picture";
        return false;
    }
    for (const std::string& page : pages) {
        if (!fs::is_regular_file(font.parent_path() / page)) {
            problem = "the font's page picture " + (font.parent_path() / page).string() + " is missing";
            return false;
        }
    }
    return true;
}

// Everything logged goes to the --log file too, stamped with the frame it happened in.
class FrameLogFile {
public:
    bool open(const std::string& path)
    {
        m_file = std::fopen(path.c_str(), "w");
        if (!m_file) return false;
        m_listener = engine::logging::addListener([this](const std::string& line) {
            std::lock_guard lock(m_mutex);
            std::fprintf(m_file, "#%llu %s\n",
                         static_cast<unsigned long long>(engine::Director::shared().getTotalFrames()),
                         line.c_str());
            std::fflush(m_file);
        });
        return true;
    }
    ~FrameLogFile()
    {
        if (m_listener) engine::logging::removeListener(m_listener);
        if (m_file) std::fclose(m_file);
    }

private:
    std::FILE* m_file = nullptr;
    int m_listener = 0;
    std::mutex m_mutex;
};

bool writeScreenshot(engine::GLContext& context, const std::string& path, std::string& whyNot)
{
    // Drawn on demand: the frame now on screen is the one the last frame's state makes.
    engine::Director::shared().drawFrame();
    engine::Size size = context.framebufferSize();
    std::vector<std::uint8_t> rgba = context.readPixels();
    int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    if (rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        whyNot = "the frame could not be read back";
        return false;
    }
    // Drawn frames are opaque; keep the file free of stray alpha from blending.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    engine::Image image(width, height, std::move(rgba));
    auto png = image.encodePng();
    if (!png) {
        whyNot = "PNG encoding failed";
        return false;
    }
    std::error_code ec;
    fs::path target = fs::absolute(path, ec);
    if (ec) {
        whyNot = ec.message();
        return false;
    }
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
    if (!engine::FileUtils::shared().writeFileAtomically(target.string(), bytes)) {
        whyNot = "cannot write " + target.string();
        return false;
    }
    engine::log("[Shot] %s", target.string().c_str());
    return true;
}

// Background and foreground as a phone host reports them: once each way.
class AppVisibility {
public:
    void enterBackground()
    {
        if (m_background) return;
        m_background = true;
        engine::TouchDispatcher::shared().cancelAllTouches();
        if (AppController* app = applicationController()) app->applicationDidEnterBackground();
    }
    void enterForeground()
    {
        if (!m_background) return;
        m_background = false;
        if (AppController* app = applicationController()) app->applicationWillEnterForeground();
    }
    bool isBackground() const { return m_background; }

private:
    bool m_background = false;
};

class ProgramDriveActions : public DriveActions {
public:
    ProgramDriveActions(host::DesktopHost& host, engine::GLContext& context, AppVisibility& visibility)
        : m_host(host), m_context(context), m_visibility(visibility) {}

    void touchBegan(engine::Vec2 p) override { m_host.touchBegan(p.x, p.y); }
    void touchMoved(engine::Vec2 p) override { m_host.touchMoved(p.x, p.y); }
    void touchEnded(engine::Vec2 p) override { m_host.touchEnded(p.x, p.y); }
    void hover(engine::Vec2 p) override { m_host.hover(p.x, p.y); }
    void rightClick(engine::Vec2 p) override { m_host.rightClick(p.x, p.y); }
    // The same way as the window's keys: Enter with nothing focused taps the centre.
    void key(DriveKey key) override
    {
        static constexpr engine::Key kKeys[] = {engine::Key::Back, engine::Key::Menu,  engine::Key::Up,
                                                engine::Key::Down, engine::Key::Left,  engine::Key::Right,
                                                engine::Key::Enter, engine::Key::Escape};
        m_host.pressKey(kKeys[static_cast<int>(key)]);
    }
    void alarm(bool snooze) override
    {
        if (snooze) m_host.launcher().alarms().snooze();
        else m_host.launcher().alarms().stop();
    }
    void background(bool entering) override
    {
        if (entering) m_visibility.enterBackground();
        else m_visibility.enterForeground();
    }
    bool typeText(const std::string& text, std::string& whyNot) override
    {
        return m_host.finishTextEntry(text, whyNot);
    }
    bool screenshot(const std::string& path, std::string& whyNot) override
    {
        return writeScreenshot(m_context, path, whyNot);
    }
    engine::Size visibleSize() const override { return engine::Director::shared().getVisibleSize(); }

private:
    host::DesktopHost& m_host;
    engine::GLContext& m_context;
    AppVisibility& m_visibility;
};

// The program's own messages: on stderr as "mirav: <message>", and in the log (the --log file, the
// drive file's until) as "<tag> -- <message>", which the console then leaves out.
thread_local bool t_echoingMessage = false;

void report(const char* tag, const std::string& message)
{
    std::fprintf(stderr, "mirav: %s\n", message.c_str());
    t_echoingMessage = true;
    engine::log("%s -- %s", tag, message.c_str());
    t_echoingMessage = false;
}

int fail(const std::string& message)
{
    report("[Error]", message);
    return kExitCannotStart;
}

// A player's console shows the errors only; --verbose shows everything.
void chooseConsole(bool verbose)
{
    if (verbose) {
        engine::logging::setConsoleFilter([](const std::string&) { return !t_echoingMessage; });
        return;
    }
    engine::logging::setConsoleFilter(
        [](const std::string& line) { return !t_echoingMessage && line.rfind("[Error]", 0) == 0; });
}

// What comes from the command line before anything is created: the console, the log file, the
// clock and the random seed. An exit status when one cannot be had.
std::optional<int> applyRunSettings(const ProgramOptions& options, FrameLogFile& logFile)
{
    chooseConsole(options.verbose);
    if (!options.logPath.empty() && !logFile.open(options.logPath)) {
        std::fprintf(stderr, "mirav: cannot write the log file %s: %s\n", options.logPath.c_str(),
                     std::strerror(errno));
        return kExitUsage;
    }
    if (!options.clock.empty()) {
        auto fixed = engine::Clock::parse(options.clock);
        if (!fixed) {
            std::fprintf(stderr, "mirav: option --clock: '%s' is not a time YYYY-MM-DD HH:MM\n",
                         options.clock.c_str());
            return kExitUsage;
        }
        engine::Clock::shared().setFixed(*fixed);
    }
    if (options.seed) engine::Random::shared().seed(*options.seed);
    return std::nullopt;
}

// The whole drive file is read before the game starts, so a typo stops the program at once.
std::optional<int> readDriveScript(const std::string& path, std::optional<DriveScript>& script)
{
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mirav: cannot read the drive file %s: %s\n", path.c_str(), std::strerror(errno));
        return kExitDriveFailed;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = parseDriveScript(text.str(), path);
    if (!parsed.script) {
        std::fprintf(stderr, "mirav: %s\n", parsed.error.c_str());
        return kExitDriveFailed;
    }
    script = std::move(parsed.script);
    return std::nullopt;
}

// The resource directory is complete and the writable one exists; else what is wrong.
std::optional<std::string> prepareDirectories(const ProgramOptions& options)
{
    std::string problem;
    if (!checkResourceDirectory(options.contentDir, problem)) return problem;
    std::error_code ec;
    fs::create_directories(options.dataDir, ec);
    if (ec || !fs::is_directory(options.dataDir))
        return "cannot create the writable directory " + options.dataDir + ": " + ec.message();
    engine::FileUtils::shared().setWritablePath(options.dataDir);
    return std::nullopt;
}

// The GL context frames are drawn into: a window, or an offscreen framebuffer.
struct Graphics {
    std::unique_ptr<engine::GLContext> context;
    host::SdlWindowContext* window = nullptr;      // borrowed from context; null when offscreen
    engine::HeadlessContext* offscreen = nullptr;    // borrowed from context; null in a window

    bool recreateContext() { return window ? window->recreateContext() : offscreen->recreateContext(); }
};

// A window when there is a display and it opens; the offscreen framebuffer otherwise.
std::optional<Graphics> openGraphics(const ProgramOptions& options)
{
    Graphics graphics;
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!options.headless && hasDisplay) {
        if (auto made = host::SdlWindowContext::create("mirav", options.width, options.height)) {
            graphics.window = made.get();
            graphics.context = std::move(made);
        } else {
            report("[Host]", "no window could be opened: running headless");
        }
    }
    if (!graphics.context) {
        auto made = engine::HeadlessContext::create(options.width, options.height);
        if (!made) return std::nullopt;
        graphics.offscreen = made.get();
        graphics.context = std::move(made);
    }
    return graphics;
}

// One run of the game on the desktop host: starts it through the phone host's entries, plays the
// frames, and detaches the host from the game on every way out.
class GameSession {
public:
    GameSession(const ProgramOptions& options, Graphics& graphics, std::optional<DriveScript> script);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The frame loop; the exit status.
    int run();

private:
    static host::DesktopHostConfig hostConfig(const ProgramOptions& options, const Graphics& graphics);
    // Plays this frame's part of the drive file; the exit status when the run stops here.
    std::optional<int> playDrive();
    bool recoverContext(long frame);
    void followFrameSize();
    bool waitForNextFrame();

    const ProgramOptions& m_options;
    Graphics& m_graphics;
    host::DesktopHost m_desktop;
    AppVisibility m_visibility;
    ProgramDriveActions m_actions;
    std::unique_ptr<DriveRunner> m_drive;

    using FrameClock = std::chrono::steady_clock;
    FrameClock::time_point m_nextFrameAt = FrameClock::now();
};

host::DesktopHostConfig GameSession::hostConfig(const ProgramOptions& options, const Graphics& graphics)
{
    host::DesktopHostConfig config;
    config.resourceDirectory = withSlash(options.contentDir);
    // The writable directory as resolved at start, never the relative one given.
    config.writableDirectory = engine::FileUtils::shared().writablePath();
    config.headless = graphics.window == nullptr;
    return config;
}

GameSession::GameSession(const ProgramOptions& options, Graphics& graphics, std::optional<DriveScript> script)
    : m_options(options)
    , m_graphics(graphics)
    , m_desktop(hostConfig(options, graphics))
    , m_actions(m_desktop, *graphics.context, m_visibility)
{
    if (graphics.window) m_desktop.setWindow(graphics.window->window());
    m_desktop.start();
    HostEntryPoints::attach(&m_desktop);
    // The host draws its movie and text box over the game's frame.
    engine::GLView::shared().setContext(m_desktop.wrapContext(graphics.context.get()));
    // Headless, nobody sees a frame until a shot looks: every frame's logic runs, and a frame is
    // drawn only for the shot (movie frames are then decoded but never uploaded).
    engine::Director& director = engine::Director::shared();
    director.setRedrawEveryFrame(options.drawEveryFrame);
    director.setDrawOnDemand(!graphics.window && !options.drawEveryFrame);

    if (options.loadNumber) RootScene::setStartRequest(*options.loadNumber, true);
    else if (options.voiceClock) RootScene::setStartRequest(-3, false);

    // The phone host's order: library load, then the renderer's first surface, at the size the
    // window really got (it is smaller than --size on a small display).
    applicationDidLoadLibrary(nullptr);
    engine::Size surface = graphics.context->framebufferSize();
    nativeInit(static_cast<int>(surface.width), static_cast<int>(surface.height));

    engine::NotificationCenter::shared().addObserver(&m_desktop, "event_come_to_foreground",
                                                     [] { engine::log("[Host] event_come_to_foreground"); });
    m_desktop.setLifecycleHandler([this](bool background) {
        if (background) m_visibility.enterBackground();
        else m_visibility.enterForeground();
    });
    if (script) m_drive = std::make_unique<DriveRunner>(std::move(*script));
}

GameSession::~GameSession()
{
    engine::NotificationCenter::shared().removeAllObservers(&m_desktop);
    HostEntryPoints::attach(nullptr);
}

int GameSession::run()
{
    // A window runs until it is closed; a headless run until its drive file ends.
    std::optional<long> frameLimit = m_options.frames;
    if (!frameLimit && !m_drive && !m_graphics.window) frameLimit = kDefaultHeadlessFrames;

    auto& director = engine::Director::shared();
    for (long frame = 0;; ++frame) {
        if (frameLimit && frame >= *frameLimit) break;
        if (!m_desktop.pumpEvents()) break;   // the player closed the window
        if (m_drive) {
            if (std::optional<int> stop = playDrive()) return *stop;
        }
        if (m_options.contextLossAt && frame == *m_options.contextLossAt && !recoverContext(frame))
            return fail("the GL context could not be made again");
        followFrameSize();
        m_desktop.beginFrame();
        director.mainLoop();
        if (director.isQuitRequested()) break;
        if (m_graphics.window && !waitForNextFrame()) break;
    }
    return kExitDone;
}

std::optional<int> GameSession::playDrive()
{
    switch (m_drive->beginFrame(m_actions)) {
    case DriveStatus::Running: return std::nullopt;
    case DriveStatus::Failed:
        report("[Error]", "drive file stopped: " + m_drive->failure());
        return kExitDriveFailed;
    case DriveStatus::Quit: return kExitDone;
    case DriveStatus::Finished:
        if (!m_graphics.window) return kExitDone;
        m_drive.reset();   // the player takes over
        return std::nullopt;
    }
    return std::nullopt;
}

bool GameSession::recoverContext(long frame)
{
    engine::log("[Host] GL context lost at frame %ld", frame);
    if (!m_graphics.recreateContext()) return false;
    engine::GLView::shared().setContext(m_desktop.wrapContext(m_graphics.context.get()));
    engine::Size surface = m_graphics.context->framebufferSize();
    nativeInit(static_cast<int>(surface.width), static_cast<int>(surface.height));
    nativeRefreshEventScene();
    return true;
}

// The voice clock turns the frame to portrait and back: an offscreen framebuffer follows (a window
// follows by itself, through the host's orientation change).
void GameSession::followFrameSize()
{
    engine::HeadlessContext* offscreen = m_graphics.offscreen;
    engine::Size frameSize = engine::GLView::shared().getFrameSize();
    if (offscreen && !(frameSize == offscreen->framebufferSize()))
        offscreen->resize(static_cast<int>(frameSize.width), static_cast<int>(frameSize.height));
}

// Frames are 1/60 s apart whether or not one was presented (a still screen presents nothing, so
// vsync paces nothing): the loop sleeps until the next frame time, reading input as it comes.
// False once the player closed the window.
bool GameSession::waitForNextFrame()
{
    const auto frameTime =
        std::chrono::duration_cast<FrameClock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    m_nextFrameAt += frameTime;
    const auto now = FrameClock::now();
    if (m_nextFrameAt <= now) {
        m_nextFrameAt = now;
        return true;
    }
    return m_desktop.waitForInput(std::chrono::duration<double>(m_nextFrameAt - now).count());
}

void writeFinalScreenshot(engine::GLContext& context, const std::string& path)
{
    std::string whyNot;
    if (!writeScreenshot(context, path, whyNot))
        std::fprintf(stderr, "mirav: screenshot %s: %s\n", path.c_str(), whyNot.c_str());
    else
        std::printf("screenshot: %s\n", fs::absolute(path).c_str());
}

} // namespace

int runProgram(const ProgramOptions& options)
{
    FrameLogFile logFile;
    if (auto status = applyRunSettings(options, logFile)) return *status;
    std::optional<DriveScript> script;
    if (auto status = readDriveScript(options.drivePath, script)) return *status;
    if (auto problem = prepareDirectories(options)) return fail(*problem);
    std::optional<Graphics> graphics = openGraphics(options);
    if (!graphics) return fail("no GL context could be created (EGL on Mesa's surfaceless platform)");

    // Relative to where the program started, as every path of the command line.
    const std::string coveragePath = options.coveragePath.empty() ? "" : fs::absolute(options.coveragePath).string();
    if (!coveragePath.empty()) StoryCoverage::start();

    GameSession session(options, *graphics, std::move(script));
    int status = session.run();
    // A context that could not be made again has no frame to read.
    if (status != kExitCannotStart && !options.screenshotPath.empty())
        writeFinalScreenshot(*graphics->context, options.screenshotPath);
    if (!coveragePath.empty() && !StoryCoverage::write(coveragePath))
        std::fprintf(stderr, "mirav: cannot write the coverage file %s\n", coveragePath.c_str());
    return status;
}
