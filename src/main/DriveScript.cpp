// DriveScript: one command per line; arguments are separated by spaces or tabs, except the text of
// "type", "shot" and "until", which runs to the end of the line (trimmed) so it may hold spaces.
// For "until" a last word that is a whole number is the frame limit; quote nothing.
#include "main/DriveScript.hpp"

#include <charconv>
#include <cmath>

namespace {

// Carriage returns count as space, so files with CRLF line ends parse the same. The result is a
// view into the caller's text, not a copy.
std::string_view trim(std::string_view s)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` keeps what follows, trimmed.
std::string_view firstWord(std::string_view s, std::string_view& rest)
{
    // `s` is a separate view taken by value, so a caller may pass the same variable as both source
    // and `rest`, as words() does.
    s = trim(s);
    std::size_t end = s.find_first_of(" \t");
    if (end == std::string_view::npos) {
        rest = {};
        return s;
    }
    rest = trim(s.substr(end));
    return s.substr(0, end);
}

// Returns views into the script text, which must outlive them. Runs of spaces or tabs produce no
// empty words.
std::vector<std::string_view> words(std::string_view s)
{
    std::vector<std::string_view> out;
    std::string_view rest = s;
    while (!trim(rest).empty()) out.push_back(firstWord(rest, rest));
    return out;
}

// from_chars() stops at the first character it can't use, so the end pointer is compared too:
// "12x" is refused instead of read as 12. Values too large for a long, negative ones and a leading
// plus sign are refused as well. Zero passes, and callers that need at least 1 check for it
// themselves.
std::optional<long> parseCount(std::string_view s)
{
    long value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size() || value < 0) return std::nullopt;
    return value;
}

std::optional<float> parseCoordinate(std::string_view s)
{
    float value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars() accepts "inf" and "nan" as floats, hence the finite check. Negative and
    // fractional coordinates are allowed.
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The parser recognises only the keys listed here. A new DriveKey needs an entry in this array and
// a case in driveKeyName().
constexpr DriveKey kDriveKeys[] = {DriveKey::Back, DriveKey::Menu, DriveKey::Up,   DriveKey::Down,
                                   DriveKey::Left, DriveKey::Right, DriveKey::Enter, DriveKey::Escape};

} // namespace

// The parser compares against these names and the runner prints them, so a key is announced
// exactly as it is spelled in a script.
const char* driveKeyName(DriveKey key)
{
    switch (key) {
    case DriveKey::Back: return "back";
    case DriveKey::Menu: return "menu";
    case DriveKey::Up: return "up";
    case DriveKey::Down: return "down";
    case DriveKey::Left: return "left";
    case DriveKey::Right: return "right";
    case DriveKey::Enter: return "enter";
    case DriveKey::Escape: return "escape";
    }
    return "?";
}

// Stops at the first bad line and returns only its error, dropping the commands read so far. Text
// with no commands is valid and gives an empty script.
DriveParseResult parseDriveScript(std::string_view text, const std::string& sourceName)
{
    DriveScript script;
    script.sourceName = sourceName;
    int lineNumber = 0;
    std::size_t pos = 0;
    // The test is <= because `pos` may equal the size after a final newline. For "quit\n" the
    // second pass starts at 5, sees an empty line, and sets `pos` to 6, which ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so messages give the line number an
        // editor shows. A '#' further along a line is ordinary text.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;

        auto fail = [&](const std::string& what) {
            return DriveParseResult{std::nullopt,
                                    sourceName + ":" + std::to_string(lineNumber) + ": " + what +
                                        " (in \"" + std::string(line) + "\")"};
        };

        // Both forms of the arguments are kept: `args` for commands with separate words, `rest`
        // for those with free text, where the inner spacing must survive.
        std::string_view rest;
        std::string_view name = firstWord(line, rest);
        std::vector<std::string_view> args = words(rest);
        DriveCommand command;
        command.line = lineNumber;

        if (name == "wait") {
            command.kind = DriveCommandKind::Wait;
            // A wrong number of arguments is turned into the same empty result as a malformed
            // number, so one message covers both.
            auto n = args.size() == 1 ? parseCount(args[0]) : std::nullopt;
            if (!n) return fail("wait needs one frame count");
            command.frames = *n;
        } else if (name == "tap" || name == "hover" || name == "rightclick") {
            command.kind = name == "tap"     ? DriveCommandKind::Tap
                           : name == "hover" ? DriveCommandKind::Hover
                                             : DriveCommandKind::RightClick;
            const std::string needs = std::string(name) + " needs X and Y in design points";
            if (args.size() != 2) return fail(needs);
            auto x = parseCoordinate(args[0]);
            auto y = parseCoordinate(args[1]);
            if (!x || !y) return fail(needs);
            command.x = *x;
            command.y = *y;
        } else if (name == "hold" || name == "drag") {
            const bool drag = name == "drag";
            command.kind = drag ? DriveCommandKind::Drag : DriveCommandKind::Hold;
            const char* usage = drag ? "drag needs X1 Y1 X2 Y2 in design points and a frame count of at least 1"
                                     : "hold needs X and Y in design points and a frame count of at least 1";
            // The count follows the coordinates, so its index equals their number. "hold 10 20 30"
            // has three arguments, two of them coordinates, and args[2] = 30 is the frame count.
            const std::size_t points = drag ? 4 : 2;
            if (args.size() != points + 1) return fail(usage);
            std::optional<float> at[4];
            for (std::size_t i = 0; i < points; ++i)
                if (!(at[i] = parseCoordinate(args[i]))) return fail(usage);
            auto n = parseCount(args[points]);
            // The runner divides by this count when dragging and needs separate frames for down
            // and up when holding, so zero is turned away here.
            if (!n || *n < 1) return fail(usage);
            command.x = *at[0];
            command.y = *at[1];
            if (drag) {
                command.x2 = *at[2];
                command.y2 = *at[3];
            }
            command.frames = *n;
        } else if (name == "swipe") {
            command.kind = DriveCommandKind::Swipe;
            // With no argument or too many, `dir` is empty, matches no direction and ends in the
            // usage message. key and alarm use the same approach.
            std::string_view dir = args.size() == 1 ? args[0] : std::string_view{};
            if (dir == "left") command.swipe = DriveSwipe::Left;
            else if (dir == "right") command.swipe = DriveSwipe::Right;
            else if (dir == "up") command.swipe = DriveSwipe::Up;
            else if (dir == "down") command.swipe = DriveSwipe::Down;
            else return fail("swipe needs left, right, up or down");
        } else if (name == "key") {
            command.kind = DriveCommandKind::Key;
            std::string_view key = args.size() == 1 ? args[0] : std::string_view{};
            bool known = false;
            for (DriveKey k : kDriveKeys) {
                if (key == driveKeyName(k)) {
                    command.key = k;
                    known = true;
                }
            }
            if (!known) return fail("key needs back, menu, up, down, left, right, enter or escape");
        } else if (name == "alarm") {
            command.kind = DriveCommandKind::Alarm;
            std::string_view what = args.size() == 1 ? args[0] : std::string_view{};
            if (what != "stop" && what != "snooze") return fail("alarm needs stop or snooze");
            command.snooze = what == "snooze";
        } else if (name == "type") {
            command.kind = DriveCommandKind::Type;
            // An empty entry is a real answer (the player cleared the field).
            command.text = std::string(rest);
        } else if (name == "shot") {
            command.kind = DriveCommandKind::Shot;
            if (rest.empty()) return fail("shot needs a file name");
            command.text = std::string(rest);
        } else if (name == "until") {
            command.kind = DriveCommandKind::Until;
            command.frames = kDriveUntilDefaultFrames;
            std::string_view textPart = rest;
            // A number is taken as the limit only if other text comes before it. "until 42" waits
            // for "42" with the default limit, while "until level 3" waits for "level" for 3
            // frames. To look for "level 3" itself, give a limit after it, as in "until level 3
            // 600".
            if (args.size() >= 2) {
                if (auto n = parseCount(args.back())) {
                    command.frames = *n;
                    // `rest` is trimmed, so the last word is exactly its tail and can be cut off
                    // by length. "ready 120" loses 3 of its 9 characters, and trimming the
                    // remainder leaves "ready".
                    textPart = trim(rest.substr(0, rest.size() - args.back().size()));
                }
            }
            if (textPart.empty()) return fail("until needs the text to wait for");
            command.text = std::string(textPart);
        } else if (name == "background" || name == "foreground" || name == "quit") {
            command.kind = name == "quit"         ? DriveCommandKind::Quit
                           : name == "background" ? DriveCommandKind::Background
                                                  : DriveCommandKind::Foreground;
            if (!args.empty()) return fail(std::string(name) + " takes nothing");
        } else {
            // Names are compared exactly, so "Tap" with a capital ends here too.
            return fail("unknown command '" + std::string(name) + "'");
        }
        script.commands.push_back(std::move(command));
    }
    return {std::move(script), {}};
}
