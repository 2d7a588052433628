/*
 * Joins the game to the desktop: window input goes in through the engine's dispatchers, and sound,
 * movies, text entry, dialogs and alarms are served by the members this class owns. Calls from the
 * game act at once, but their outcomes are queued with post() and reach the listener in
 * beginFrame(). An open movie or text box takes input away from the scene, so the input entries
 * test for them first. A null window marks the headless case and switches off the SDL calls made
 * here.
 */
#include "host/desktop/DesktopHost.hpp"

#include "engine/base/Log.hpp"
#include "engine/input/HoverDispatcher.hpp"
#include "engine/input/RightClickDispatcher.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/render/RedrawTracker.hpp"
#include "engine/scene/GLView.hpp"
#include "host/desktop/HostOverlay.hpp"
#include "host/desktop/InputMapper.hpp"
#include "host/desktop/SdlWindowContext.hpp"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace host {
namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
// The one-shot channel, where the voice clock previews an alarm's voice.
constexpr int kPreviewChannel = 3;
constexpr int kTouchId = 0;   // one touch at a time, whoever plays

// An empty directory stays empty, since adding a slash would turn it into the root of the file
// system.
std::string withSlash(const std::string& dir)
{
    if (dir.empty() || dir.back() == '/') return dir;
    return dir + '/';
}
} // namespace

// Members are built in the order the class declares them: m_assets must stay ahead of m_sound, and
// m_sound ahead of m_movie, because each is handed to the next one's constructor.
DesktopHost::DesktopHost(DesktopHostConfig config)
    : m_config(std::move(config)), m_sound(m_assets), m_movie(m_sound.mixer()), m_input(std::make_unique<InputMapper>(*this)),
      m_overlay(std::make_unique<HostOverlay>(*this))
{
    // The order is the search order: a file present in both directories is taken from the main
    // one.
    std::vector<std::string> roots{m_config.resourceDirectory};
    if (!m_config.sdResourceDirectory.empty()) roots.push_back(m_config.sdResourceDirectory);
    m_assets.setRoots(roots);
    m_launcher.setWritableDirectory(m_config.writableDirectory);
    // Alarms ring on the mixer's stream, the host's own player: the game's four channels and
    // their delegates never hear of a ring. A voice previewed on the one-shot channel ends with its
    // usual report, so the screen that plays it shows it stopped; nothing else is cut.
    AlarmService::Player player;
    player.play = [this](const std::string& path) {
        Mixer& mixer = m_sound.mixer();
        if (mixer.isPlaying(kPreviewChannel) || mixer.isPaused(kPreviewChannel))
            mixer.reportEndWithoutPlaying(kPreviewChannel);
        // The stream is emptied before loading, so a voice that fails to load leaves silence and
        // not the rest of the previous one.
        mixer.clearStream();
        if (auto sound = m_sound.load(path, "an alarm's voice")) mixer.queueStream(sound->samples.data(), sound->frames());
    };
    player.silence = [this] { m_sound.mixer().clearStream(); };
    player.isSounding = [this] { return m_sound.mixer().streamQueuedFrames() > 0; };
    // Posting keeps the listener from running inside the alarm code. An alarm update in
    // beginFrame() comes before the queue is taken, so its reload is delivered in that same frame.
    player.reloadList = [this] { post([](HostListener& listener) { listener.hostAlarmsDidChange(); }); };
    player.tellMissed = [this](const std::string& message) { m_launcher.showDialog(std::string("アラーム"), message, "OK"); };
    m_launcher.alarms().setPlayer(std::move(player));
}

DesktopHost::~DesktopHost()
{
    // Only this host's own registration is cleared; another host made current in the meantime
    // stays.
    if (Host::current() == this) Host::setCurrent(nullptr);
}

void DesktopHost::start()
{
    m_sound.start(!m_config.headless);
    m_launcher.alarms().start();
}

void DesktopHost::setWindow(SDL_Window* window)
{
    // A headless host drops any window it is given, so testing m_window alone is enough in the
    // rest of the class.
    m_window = m_config.headless ? nullptr : window;
    m_launcher.setWindow(m_window);
}

engine::GLContext* DesktopHost::wrapContext(engine::GLContext* real)
{
    // The overlay's inner context is replaced even by null, so it keeps no pointer to a context
    // that is gone; the caller then gets null too, not an overlay with nothing to draw on.
    m_overlay->setInner(real);
    return real ? m_overlay.get() : nullptr;
}

// A report runs after the posting call has returned, so it must hold its data by value. The queue
// has no lock and belongs to the engine thread.
void DesktopHost::post(std::function<void(HostListener&)> report) { m_reports.push_back(std::move(report)); }

bool DesktopHost::pumpEvents()
{
    if (m_window) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) m_input->handle(event);
    }
    // Outside the window test, so queued key gestures also advance when headless.
    m_input->step();
    return !m_input->isQuitRequested();
}

bool DesktopHost::waitForInput(double seconds)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    if (!m_window) {
        std::this_thread::sleep_until(deadline);
        return true;
    }
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The milliseconds are cut to whole ones: with 5.7 ms left SDL waits 5, and with 0.7 ms
        // left the value is 0 and the loop ends. It also keeps a negative timeout from SDL, where
        // -1 means to wait without limit.
        if (left <= 0) break;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(left)) == 1) m_input->handle(event);
        if (m_input->isQuitRequested()) return false;
    }
    // What is left is less than a millisecond.
    std::this_thread::sleep_until(deadline);
    return !m_input->isQuitRequested();
}

void DesktopHost::beginFrame()
{
    m_sound.advanceFrame();
    // The movie moves by a fixed step per frame, whatever time has really passed, and holds still
    // in the background because advance() is then not called. When advance() returns false the
    // movie is closed and its end reported.
    if (m_movie.isOpen() && !m_inBackground && !m_movie.advance(kFrameSeconds)) endMovie(true);
    m_launcher.reapChildren();
    m_launcher.alarms().update();

    // Reports may make the game call the host again; those wait for the next frame.
    std::vector<MixerReport> sound = m_sound.takeReports();
    std::vector<std::function<void(HostListener&)>> own;
    // Swapping leaves m_reports empty before any report runs. A listener that posts again then
    // appends to the new queue and cannot upset the loop over this one.
    own.swap(m_reports);
    HostListener* target = listener();
    // Without a listener, the reports just taken out are dropped and not kept for a later one.
    if (!target) return;
    for (const MixerReport& r : sound) {
        switch (r.kind) {
        case MixerReport::Kind::Finished: target->hostSoundDidFinish(r.channel); break;
        case MixerReport::Kind::IntoSound: target->hostSoundInToSound(r.channel); break;
        case MixerReport::Kind::OutOfSound: target->hostSoundOutOfSound(r.channel); break;
        }
    }
    for (auto& report : own) report(*target);
}

// --- input -------------------------------------------------------------------------------------

engine::Vec2 DesktopHost::designToScreen(float x, float y) const
{
    const engine::GLView& view = engine::GLView::shared();
    const engine::Vec2 v = view.convertDesignToView({x, y});
    const engine::Rect& viewport = view.getViewportRect();
    // The dispatchers take window pixels. With a viewport origin of (100, 0) and a scale of 2, the
    // view point (10, 20) becomes (120, 40).
    return {viewport.origin.x + v.x * view.getScale(), viewport.origin.y + v.y * view.getScale()};
}

void DesktopHost::pressKey(engine::Key key)
{
    engine::KeyDispatcher& keys = engine::KeyDispatcher::shared();
    switch (key) {
    case engine::Key::Back:
    case engine::Key::Menu: keys.dispatch(key); return;
    case engine::Key::Enter:
        // Over a movie or text box the key is not dispatched at all, and the tap is queued
        // directly; otherwise the tap is used only when dispatch() returns false.
        if (isInputTaken() || !keys.dispatch(key)) m_input->queueCentreTap();
        return;
    case engine::Key::Escape:
        // The back button a screen shows; where none takes it, the phone's back key.
        if (!isInputTaken() && !keys.dispatch(key)) keys.dispatch(engine::Key::Back);
        return;
    default:
        if (!isInputTaken()) keys.dispatch(key);
        return;
    }
}

void DesktopHost::hover(float x, float y) { hoverAtScreen(designToScreen(x, y)); }

void DesktopHost::hoverAtScreen(const engine::Vec2& pixels)
{
    if (isInputTaken()) return;
    engine::HoverDispatcher::shared().handleHover(pixels);
}

void DesktopHost::rightClick(float x, float y) { rightClickAtScreen(designToScreen(x, y)); }

void DesktopHost::rightClickAtScreen(const engine::Vec2& pixels)
{
    if (isInputTaken()) return;
    // Escape may in turn become Back, so an unclaimed right click passes through up to three
    // handlers.
    if (!engine::RightClickDispatcher::shared().handleRightClick(pixels)) pressKey(engine::Key::Escape);
}

void DesktopHost::touchBegan(float x, float y) { touchBeganAtScreen(designToScreen(x, y)); }
void DesktopHost::touchMoved(float x, float y) { touchMovedAtScreen(designToScreen(x, y)); }
void DesktopHost::touchEnded(float x, float y) { touchEndedAtScreen(designToScreen(x, y)); }

void DesktopHost::touchBeganAtScreen(const engine::Vec2& pixels)
{
    if (m_movie.isOpen()) {
        // The press is only noted here; the release ends the movie. The scene's dispatcher sees
        // neither.
        m_movieTouchDown = true;
        return;
    }
    if (isTextEntryOpen()) return;
    engine::TouchDispatcher::shared().handleTouchBegan(kTouchId, pixels);
}

void DesktopHost::touchMovedAtScreen(const engine::Vec2& pixels)
{
    if (m_movie.isOpen() || m_movieTouchDown || isTextEntryOpen()) return;
    engine::TouchDispatcher::shared().handleTouchMoved(kTouchId, pixels);
}

void DesktopHost::touchEndedAtScreen(const engine::Vec2& pixels)
{
    // The flag is tested, not just whether a movie is open: a touch that began on the scene before
    // a movie opened has no flag, and its end still goes on to the dispatcher that saw it begin.
    if (m_movieTouchDown) {
        // The touch began on the movie: it ends the movie and goes no further.
        m_movieTouchDown = false;
        if (m_movie.isOpen()) {
            engine::log("[Host] movie ended by a tap");
            endMovie(true);
        }
        return;
    }
    if (isTextEntryOpen()) return;
    engine::TouchDispatcher::shared().handleTouchEnded(kTouchId, pixels);
}

void DesktopHost::handleWindowEvent(int windowEvent)
{
    switch (windowEvent) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_window, &w, &h);
        // The size is in pixels, which can differ from window units on a dense display. An empty
        // size is ignored, so the view never gets a zero frame.
        if (w > 0 && h > 0) engine::GLView::shared().setFrameSize({static_cast<float>(w), static_cast<float>(h)});
        break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
        // The window system lost what was on screen (uncovered, restored): a still screen draws
        // nothing by itself, so the next frame is drawn whole.
        engine::RedrawTracker::noteScreenLost();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        setInBackground(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        setInBackground(false);
        break;
    default:
        break;
    }
}

void DesktopHost::setInBackground(bool background)
{
    // Only real changes: a window is shown once at start without having been away.
    if (background == m_inBackground) return;
    // Set before the handler runs, so code called from it already sees the new state.
    m_inBackground = background;
    // Sound holds still while the window is away, as a phone's does behind another app.
    m_sound.setPaused(background);
    if (m_lifecycle) m_lifecycle(background);
}

// --- text entry --------------------------------------------------------------------------------

void DesktopHost::showTextField(const std::string& initialText)
{
    m_textEntry = initialText;
    // Kept apart from the edited text so that cancelling can hand it back.
    m_textEntryInitial = initialText;
    m_composition.clear();
    engine::log("[Host] text entry open: \"%s\"", initialText.c_str());
    if (m_window) SDL_StartTextInput();
}

bool DesktopHost::finishTextEntry(const std::string& text, std::string& whyNot)
{
    if (!m_textEntry) {
        whyNot = "no text entry is open";
        return false;
    }
    // Closing the box before posting gives one report per opened box: a second finish finds no
    // entry and returns false.
    m_textEntry.reset();
    m_composition.clear();
    if (m_window) SDL_StopTextInput();
    engine::log("[Host] text entry finished: \"%s\"", text.c_str());
    post([text](HostListener& l) { l.hostTextEntryDidFinish(text); });
    return true;
}

void DesktopHost::appendTextEntry(const char* utf8)
{
    if (!m_textEntry || !utf8) return;
    *m_textEntry += utf8;
    m_composition.clear();
}

void DesktopHost::eraseTextEntryCharacter()
{
    if (!m_textEntry || m_textEntry->empty()) return;
    // Back over continuation bytes to the start of the last character.
    std::size_t end = m_textEntry->size() - 1;
    while (end > 0 && (static_cast<unsigned char>((*m_textEntry)[end]) & 0xC0) == 0x80) --end;
    // For "aあ", bytes 61 E3 81 82, the search steps from index 3 back to 1, where E3 is no
    // continuation byte, and erasing from 1 leaves "a".
    m_textEntry->erase(end);
}

void DesktopHost::commitTextEntry()
{
    std::string whyNot;
    // The copy is needed: finishTextEntry() takes a reference and resets m_textEntry before it
    // uses the text, so passing the member itself would leave the reference dangling.
    if (m_textEntry) finishTextEntry(std::string(*m_textEntry), whyNot);
}

void DesktopHost::cancelTextEntry()
{
    // Leaving the box gives back the text it opened with, as a phone's back key would.
    std::string whyNot;
    if (m_textEntry) finishTextEntry(m_textEntryInitial, whyNot);
}

// --- launcher services -------------------------------------------------------------------------

void DesktopHost::changeOrientation(int orientation)
{
    // Only 1 means portrait; every other value is taken as landscape.
    m_orientation = orientation == 1 ? 1 : 0;
    engine::log("[Host] orientation: %s", m_orientation ? "portrait" : "landscape");
    if (!m_window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    const bool portrait = h > w;
    if (!portrait) {
        // A 1280x720 window is remembered here before it turns to 720x1280. If the display shrinks
        // that to 540x960, turning back still asks for 1280x720.
        m_landscapeWidth = w;
        m_landscapeHeight = h;
    } else if (m_landscapeWidth == 0) {
        // The window was portrait from the first call on, so the landscape size is its own with
        // the sides exchanged.
        m_landscapeWidth = h;
        m_landscapeHeight = w;
    }
    if ((m_orientation == 1) == portrait) return;
    // The design space turns with the window; the display may be too small for the turned size.
    using Size = SdlWindowContext::WindowSize;
    SdlWindowContext::placeOnDisplay(m_window, m_orientation == 1 ? Size{m_landscapeHeight, m_landscapeWidth}
                                                                           : Size{m_landscapeWidth, m_landscapeHeight});
}

void DesktopHost::postShareText(const std::string& text)
{
    // Only success is reported; when sharePost() returns false the listener hears nothing.
    if (m_launcher.sharePost(text)) post([](HostListener& l) { l.hostPostDidSucceed(); });
}

void DesktopHost::openWebPage(const std::string& url) { m_launcher.openWebPage(url); }
void DesktopHost::addAlarm(int alarmId) { m_launcher.alarms().add(alarmId); }
void DesktopHost::deleteAlarm(int alarmId) { m_launcher.alarms().remove(alarmId); }

void DesktopHost::showDialog(const std::optional<std::string>& title, const std::string& message,
                             const std::string& button)
{
    m_launcher.showDialog(title, message, button);
}

std::optional<std::string> DesktopHost::resourceDirectory() { return withSlash(m_config.resourceDirectory); }

std::optional<std::string> DesktopHost::resourceDirectoryForSD()
{
    if (m_config.sdResourceDirectory.empty()) return std::nullopt;
    return withSlash(m_config.sdResourceDirectory);
}

bool DesktopHost::isMountSdcard() { return !m_config.sdResourceDirectory.empty(); }

std::optional<std::string> DesktopHost::writableDirectory()
{
    // An unset directory is given as no value, not as an empty string that would read as a
    // relative path.
    if (m_config.writableDirectory.empty()) return std::nullopt;
    return withSlash(m_config.writableDirectory);
}

std::optional<std::vector<std::uint8_t>> DesktopHost::decrypt(const std::string& path)
{
    return m_assets.readBytes(path, "decrypt");
}

std::optional<std::string> DesktopHost::decryptString(const std::string& path)
{
    return m_assets.readText(path, "decryptString");
}

// --- movies ------------------------------------------------------------------------------------

bool DesktopHost::playMovie(const std::string& path, const MovieHandles&)
{
    // A movie still open is closed without a report, so the scene does not take its end for the
    // end of the new one.
    endMovie(false);
    auto full = m_assets.resolve(path, "a movie");
    if (!full || !m_movie.open(*full, path)) {
        // Reported as ended, so the scene waiting for it goes on.
        post([](HostListener& l) { l.hostMovieDidFinish(); });
        return true;
    }
    engine::log("[Host] movie started: %s (%dx%d)", path.c_str(), m_movie.width(), m_movie.height());
    return true;
}

void DesktopHost::stopMovie() { endMovie(false); }

// The ways a movie ends here (played out, tapped, stopped, replaced) all pass through this method.
// With nothing open it posts nothing, so one movie cannot be reported twice.
void DesktopHost::endMovie(bool report)
{
    m_movieTouchDown = false;
    if (!m_movie.isOpen()) return;
    m_movie.close();
    if (report) post([](HostListener& l) { l.hostMovieDidFinish(); });
}

// --- sound -------------------------------------------------------------------------------------

void DesktopHost::playSound(const SoundRequest& request) { m_sound.play(request); }
// The channel calls go straight to DesktopSound; the end of a sound is delivered later, by
// beginFrame().
void DesktopHost::setSoundVolume(int channel, float volume) { m_sound.setVolume(channel, volume); }
bool DesktopHost::isSoundPlaying(int channel) { return m_sound.isPlaying(channel); }
void DesktopHost::stopSoundWithFadeTime(int channel, float fadeSeconds) { m_sound.stop(channel, fadeSeconds); }
void DesktopHost::pauseSound(int channel) { m_sound.pause(channel); }
void DesktopHost::resumeSound(int channel) { m_sound.resume(channel); }
void DesktopHost::playEffect(const std::string& path, float volume) { m_sound.playEffect(path, volume); }

} // namespace host
