// DriveRunner: plays a drive file frame by frame. The program calls beginFrame() once per frame,
// before the frame's input is dispatched; the runner turns commands into touches, keys and shots
// through DriveActions, which main() binds to the real dispatchers (tests bind a recorder).
//
// Timing: wait N takes N frames; tap is down on one frame and up on the next; hold X Y N is down,
// N frames of a still finger, then up (N + 1 frames); drag X1 Y1 X2 Y2 N is down, N frames of
// even moves ending at the end point, then up there (N + 2 frames); swipe takes six frames; hover,
// rightclick, key, type, background and foreground take one; shot, quit and a satisfied until take none.
// "until" looks at log
// lines in the order they came, starting after the line the previous until matched, so every line
// logged since then counts, even one logged while the previous command ran. The runner's own
// "[Drive]" lines never match.
#pragma once

#include "engine/base/Geometry.hpp"
#include "main/DriveScript.hpp"

#include <deque>
#include <mutex>
#include <string>

class DriveActions {
public:
    virtual ~DriveActions() = default;
    // Touch positions in design points of the current design resolution.
    virtual void touchBegan(engine::Vec2 point) = 0;
    virtual void touchMoved(engine::Vec2 point) = 0;
    virtual void touchEnded(engine::Vec2 point) = 0;
    // The mouse resting at a point with no button down.
    virtual void hover(engine::Vec2 point) = 0;
    // The mouse's right button pressed at a point.
    virtual void rightClick(engine::Vec2 point) = 0;
    // A desk player's key: the hardware back and menu keys, the arrows and Enter.
    virtual void key(DriveKey key) = 0;
    // The player leaves the app (true) or comes back to it (false).
    virtual void background(bool entering) = 0;
    // The ringing alarm's stop or snooze, as the banner offers them.
    virtual void alarm(bool snooze) = 0;
    // Finishes the open text entry with `text`; false (with a reason) when none is open.
    virtual bool typeText(const std::string& text, std::string& whyNot) = 0;
    // Writes the frame now on screen; false (with a reason) when it could not.
    virtual bool screenshot(const std::string& path, std::string& whyNot) = 0;
    // The visible design size, where swipes are laid out.
    virtual engine::Size visibleSize() const = 0;
};

enum class DriveStatus { Running, Finished, Quit, Failed };

class DriveRunner {
public:
    explicit DriveRunner(DriveScript script);
    ~DriveRunner();
    DriveRunner(const DriveRunner&) = delete;
    DriveRunner& operator=(const DriveRunner&) = delete;

    DriveStatus beginFrame(DriveActions& actions);
    DriveStatus status() const { return m_status; }
    // "<file>:<line>: <what failed>" once the status is Failed.
    const std::string& failure() const { return m_failure; }

    static constexpr int kSwipeFrames = 6;

private:
    // What a command did with this frame: used it (the runner stops here until the next frame),
    // or finished without it (the next command starts at once).
    enum class Step { Hold, Done };
    Step step(const DriveCommand& command, DriveActions& actions);
    Step tap(const DriveCommand& command, DriveActions& actions);
    Step hold(const DriveCommand& command, DriveActions& actions);
    Step drag(const DriveCommand& command, DriveActions& actions);
    Step swipe(const DriveCommand& command, DriveActions& actions);
    Step until(const DriveCommand& command);
    // True on the command's first frame, which it then uses; a one-frame command is done after.
    bool firstFrame();

    void onLogLine(const std::string& line);
    bool takeLineContaining(const std::string& text);
    void next();
    void fail(const DriveCommand& command, const std::string& what);

    DriveScript m_script;
    std::size_t m_index = 0;
    long m_phase = 0;   // frames spent in the current command
    bool m_announced = false;
    engine::Vec2 m_swipeFrom, m_swipeTo;
    DriveStatus m_status = DriveStatus::Running;
    std::string m_failure;

    int m_listenerId = 0;
    std::mutex m_linesMutex;   // log lines may come from a host thread
    std::deque<std::string> m_lines;
};
