// DriveRunner: a small state machine over the parsed commands; m_phase counts the frames the
// current command has used, and a command that needs no frame hands over at once to the next one.
#include "main/DriveRunner.hpp"

#include "engine/base/Log.hpp"

#include <cstdio>

namespace {
// Used both to write the announcements and to filter them out in onLogLine(), so the two cannot
// drift apart. Without the filter, an until could match the file name in the runner's own shot
// announcement.
constexpr const char* kDrivePrefix = "[Drive] ";
// The log is kept only back to the last matched line; this bounds a run that never waits.
constexpr std::size_t kMaxKeptLines = 200000;

// Builds the announcement for one command. Type gives only the length of its text and until only
// its limit, while shot shows its file name in full.
std::string describe(const DriveCommand& c)
{
    switch (c.kind) {
    case DriveCommandKind::Wait: return "wait " + std::to_string(c.frames);
    case DriveCommandKind::Tap:
    case DriveCommandKind::Hover:
    case DriveCommandKind::RightClick: {
        const char* name = c.kind == DriveCommandKind::Tap     ? "tap"
                           : c.kind == DriveCommandKind::Hover ? "hover"
                                                               : "rightclick";
        // %g prints six significant digits, so a float takes at most 12 characters, as in
        // -1.23457e+10. "rightclick" with two of them needs 36 and the terminator.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s %g %g", name, c.x, c.y);
        return buffer;
    }
    case DriveCommandKind::Hold: {
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, "hold %g %g %ld", c.x, c.y, c.frames);
        return buffer;
    }
    case DriveCommandKind::Drag: {
        char buffer[112];
        std::snprintf(buffer, sizeof buffer, "drag %g %g %g %g %ld", c.x, c.y, c.x2, c.y2, c.frames);
        return buffer;
    }
    case DriveCommandKind::Swipe: {
        // Indexed by the value of DriveSwipe, so the names must stay in the enum's order.
        static const char* names[] = {"right", "left", "down", "up"};
        return std::string("swipe ") + names[static_cast<int>(c.swipe)];
    }
    case DriveCommandKind::Key: return std::string("key ") + driveKeyName(c.key);
    case DriveCommandKind::Type: return "type (" + std::to_string(c.text.size()) + " bytes)";
    case DriveCommandKind::Shot: return "shot " + c.text;
    case DriveCommandKind::Until: return "until (" + std::to_string(c.frames) + " frames)";
    case DriveCommandKind::Background: return "background";
    case DriveCommandKind::Foreground: return "foreground";
    case DriveCommandKind::Alarm: return c.snooze ? "alarm snooze" : "alarm stop";
    case DriveCommandKind::Quit: return "quit";
    }
    return "?";
}
} // namespace

DriveRunner::DriveRunner(DriveScript script)
    : m_script(std::move(script))
{
    // The listener captures `this`, so the runner must stay at one address while registered.
    // Registering in the constructor body means the mutex and the deque already exist when the
    // first line arrives.
    m_listenerId = engine::logging::addListener([this](const std::string& line) { onLogLine(line); });
}

// Runs before the members are destroyed, so the listener is taken off while the mutex and the
// lines still exist.
DriveRunner::~DriveRunner() { engine::logging::removeListener(m_listenerId); }

void DriveRunner::onLogLine(const std::string& line)
{
    if (line.rfind(kDrivePrefix, 0) == 0) return;
    std::lock_guard lock(m_linesMutex);
    m_lines.push_back(line);
    // At the limit the oldest line goes first, and a later until can no longer match it.
    if (m_lines.size() > kMaxKeptLines) m_lines.pop_front();
}

// Searches from the oldest kept line and consumes everything up to and including the match. With
// A, B and C kept, a match on B leaves only C, so a following until for A waits for a new A. When
// nothing matches, the lines all stay for the next frame's search.
bool DriveRunner::takeLineContaining(const std::string& text)
{
    std::lock_guard lock(m_linesMutex);
    for (auto it = m_lines.begin(); it != m_lines.end(); ++it) {
        if (it->find(text) != std::string::npos) {
            m_lines.erase(m_lines.begin(), it + 1);
            return true;
        }
    }
    return false;
}

void DriveRunner::next()
{
    ++m_index;
    m_phase = 0;
    m_announced = false;
}

// Only records the failure. The step that calls it must then return Hold, so that beginFrame()
// leaves its loop without moving to the next command.
void DriveRunner::fail(const DriveCommand& command, const std::string& what)
{
    m_failure = m_script.sourceName + ":" + std::to_string(command.line) + ": " + what;
    m_status = DriveStatus::Failed;
}

// For a one-frame command, phase 0 becomes 1 and the command acts and holds. On the next frame
// this returns false, the command reports Done, and its successor starts within that same frame.
bool DriveRunner::firstFrame()
{
    if (m_phase > 0) return false;
    m_phase = 1;
    return true;
}

// Runs commands until one of them holds the frame. Once the status is no longer Running the loop
// is skipped, so further calls keep returning the same result and do nothing.
DriveStatus DriveRunner::beginFrame(DriveActions& actions)
{
    while (m_status == DriveStatus::Running && m_index < m_script.commands.size()) {
        const DriveCommand& c = m_script.commands[m_index];
        // A command that lasts several frames comes through here on each of them; the flag limits
        // it to one announcement.
        if (!m_announced) {
            engine::log("%s%s:%d: %s", kDrivePrefix, m_script.sourceName.c_str(), c.line, describe(c).c_str());
            m_announced = true;
        }
        if (step(c, actions) == Step::Hold) return m_status;
        next();
    }
    // Reached as Running only when the script has run out. If the last command is a tap, call 1
    // puts the finger down, call 2 lifts it and call 3 returns Finished.
    if (m_status == DriveStatus::Running) m_status = DriveStatus::Finished;
    return m_status;
}

DriveRunner::Step DriveRunner::step(const DriveCommand& c, DriveActions& actions)
{
    switch (c.kind) {
    case DriveCommandKind::Wait:
        // "wait 2" holds at phases 0 and 1 and is done at phase 2, where the next command starts.
        // "wait 0" takes no frame at all.
        if (m_phase >= c.frames) return Step::Done;
        ++m_phase;
        return Step::Hold;

    case DriveCommandKind::Tap: return tap(c, actions);
    case DriveCommandKind::Hold: return hold(c, actions);
    case DriveCommandKind::Drag: return drag(c, actions);
    case DriveCommandKind::Swipe: return swipe(c, actions);

    case DriveCommandKind::Hover:
        if (!firstFrame()) return Step::Done;
        actions.hover({c.x, c.y});
        return Step::Hold;

    case DriveCommandKind::RightClick:
        if (!firstFrame()) return Step::Done;
        actions.rightClick({c.x, c.y});
        return Step::Hold;

    case DriveCommandKind::Key:
        if (!firstFrame()) return Step::Done;
        actions.key(c.key);
        return Step::Hold;

    case DriveCommandKind::Alarm:
        if (!firstFrame()) return Step::Done;
        actions.alarm(c.snooze);
        return Step::Hold;

    case DriveCommandKind::Background:
    case DriveCommandKind::Foreground:
        if (!firstFrame()) return Step::Done;
        actions.background(c.kind == DriveCommandKind::Background);
        return Step::Hold;

    case DriveCommandKind::Type: {
        if (!firstFrame()) return Step::Done;
        std::string whyNot;
        if (!actions.typeText(c.text, whyNot)) fail(c, "type: " + whyNot);
        return Step::Hold;
    }

    case DriveCommandKind::Shot: {
        std::string whyNot;
        // Success uses no frame, so several shots in a row are taken within one call.
        if (actions.screenshot(c.text, whyNot)) return Step::Done;
        fail(c, "shot " + c.text + ": " + whyNot);
        return Step::Hold;
    }

    case DriveCommandKind::Until: return until(c);

    case DriveCommandKind::Quit:
        // Hold is returned to leave the loop at once; commands after quit are not run.
        m_status = DriveStatus::Quit;
        return Step::Hold;
    }
    return Step::Done;
}

DriveRunner::Step DriveRunner::tap(const DriveCommand& c, DriveActions& actions)
{
    if (m_phase == 0) actions.touchBegan({c.x, c.y});
    else if (m_phase == 1) actions.touchEnded({c.x, c.y});
    else return Step::Done;
    ++m_phase;
    return Step::Hold;
}

DriveRunner::Step DriveRunner::hold(const DriveCommand& c, DriveActions& actions)
{
    // For "hold X Y 3" the finger goes down at phase 0, nothing is sent at 1 and 2, and it lifts
    // at 3. The parser's minimum of 1 matters here: down and up need different phases.
    if (m_phase > c.frames) return Step::Done;
    if (m_phase == 0) actions.touchBegan({c.x, c.y});
    else if (m_phase == c.frames) actions.touchEnded({c.x, c.y});
    ++m_phase;
    return Step::Hold;
}

// For N = 4 the finger goes down at phase 0, moves at phases 1 to 4 with t = 0.25, 0.5, 0.75 and
// 1, and lifts at phase 5. The last move already lands on the end point, so lifting adds no jump.
// The division is reached only with a phase between 1 and N, so N is not zero there.
DriveRunner::Step DriveRunner::drag(const DriveCommand& c, DriveActions& actions)
{
    if (m_phase > c.frames + 1) return Step::Done;
    const engine::Vec2 from(c.x, c.y), to(c.x2, c.y2);
    if (m_phase == 0) {
        actions.touchBegan(from);
    } else if (m_phase <= c.frames) {
        const float t = static_cast<float>(m_phase) / static_cast<float>(c.frames);
        actions.touchMoved(from + (to - from) * t);
    } else {
        actions.touchEnded(to);
    }
    ++m_phase;
    return Step::Hold;
}

DriveRunner::Step DriveRunner::swipe(const DriveCommand& c, DriveActions& actions)
{
    // Phase 0 is the touch down, phases 1 to 4 move with t = 0.2 to 0.8, and phase 5 makes the
    // last move and lifts. At phase 6 the command is done.
    if (m_phase >= kSwipeFrames) return Step::Done;
    if (m_phase == 0) {
        // Across 40% of the screen through its centre: long and fast enough for any sensible
        // swipe threshold, and clear of the edge buttons.
        engine::Size size = actions.visibleSize();
        engine::Vec2 centre(size.width / 2, size.height / 2);
        engine::Vec2 half;
        switch (c.swipe) {
        // `half` is half of the path, signed by direction, with y growing upwards. On a 480 x 270
        // screen a right swipe has half = 96 and runs from x = 144 to x = 336 at y = 135.
        case DriveSwipe::Right: half = {size.width * 0.2f, 0}; break;
        case DriveSwipe::Left: half = {-size.width * 0.2f, 0}; break;
        case DriveSwipe::Up: half = {0, size.height * 0.2f}; break;
        case DriveSwipe::Down: half = {0, -size.height * 0.2f}; break;
        }
        // Both ends are kept in members, so the later frames follow the path laid out at the start
        // even if the visible size changes meanwhile.
        m_swipeFrom = centre - half;
        m_swipeTo = centre + half;
        actions.touchBegan(m_swipeFrom);
    } else if (m_phase == kSwipeFrames - 1) {
        actions.touchMoved(m_swipeTo);
        actions.touchEnded(m_swipeTo);
    } else {
        float t = static_cast<float>(m_phase) / (kSwipeFrames - 1);
        actions.touchMoved(m_swipeFrom + (m_swipeTo - m_swipeFrom) * t);
    }
    ++m_phase;
    return Step::Hold;
}

DriveRunner::Step DriveRunner::until(const DriveCommand& c)
{
    // Looks before counting, so a line that is already there costs no frame. With a limit of 2 the
    // command holds twice, looks a third time and only then fails; a limit of 0 looks once.
    if (takeLineContaining(c.text)) return Step::Done;
    if (m_phase >= c.frames) {
        fail(c, "until \"" + c.text + "\": no log line contained it within " + std::to_string(c.frames) + " frames");
        return Step::Hold;
    }
    ++m_phase;
    return Step::Hold;
}
