// DriveScript: the drive file, what a player does written one command a line, parsed whole before
// anything runs so that a typo stops the program at once with its line number, not minutes later.
// Format (also in the README): wait N | tap X Y | hold X Y FRAMES | drag X1 Y1 X2 Y2 FRAMES |
// hover X Y | rightclick X Y | swipe left|right|up|down | key back|menu|escape|up|down|left|right|enter | type TEXT |
// shot FILE | until TEXT [N] | background | foreground | alarm stop|snooze | quit; '#' starts a comment
// line; blank lines are skipped. background/foreground stand for the player leaving the app (the
// home button, the window minimised) and coming back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class DriveCommandKind { Wait, Tap, Hold, Drag, Hover, RightClick, Swipe, Key, Type, Shot, Until, Background, Foreground, Alarm, Quit };
enum class DriveSwipe { Right, Left, Down, Up };   // the gesture layer's order: 0 right, 1 left, 2 down, 3 up
enum class DriveKey { Back, Menu, Up, Down, Left, Right, Enter, Escape };

struct DriveCommand {
    DriveCommandKind kind = DriveCommandKind::Wait;
    int line = 0;          // 1-based line in the file
    long frames = 0;       // wait: frames to run; until: the most frames to wait; hold: frames the
                           // finger rests; drag: frames the finger moves
    float x = 0, y = 0;    // tap, hold, hover, rightclick and the start of a drag, in design points
    float x2 = 0, y2 = 0;  // the end of a drag
    DriveSwipe swipe = DriveSwipe::Left;
    DriveKey key = DriveKey::Back;
    bool snooze = false;   // alarm: snooze (else stop) the ringing alarm
    std::string text;      // type: the entered text; shot: the file; until: the text looked for
};

struct DriveScript {
    std::string sourceName;   // used in messages: "<sourceName>:<line>: ..."
    std::vector<DriveCommand> commands;
};

struct DriveParseResult {
    std::optional<DriveScript> script;
    std::string error;   // "<sourceName>:<line>: <what is wrong>" when script is empty
};

inline constexpr long kDriveUntilDefaultFrames = 3600;

DriveParseResult parseDriveScript(std::string_view text, const std::string& sourceName);

// "back", "menu", "up", "down", "left", "right", "enter".
const char* driveKeyName(DriveKey key);
