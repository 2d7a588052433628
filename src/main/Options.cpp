// Options: every value is checked here, so the rest of the program never sees a malformed number.
// Each option is one row of kOptions: its name, the value it takes, its help text and how it is
// stored; the parser and --help both read that table.
#include "main/Options.hpp"

#include <charconv>
#include <limits>

namespace {

// Accepts the text only if all of it is one number within the inclusive range. "12k" fails because
// the end pointer stops early, and a value too large for T fails through the error code, so it
// can't wrap round. For an unsigned T a minus sign is refused by from_chars() itself.
template <typename T>
std::optional<T> parseNumber(const std::string& text, T minimum, T maximum)
{
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

// Splits at the first x of either case: "1280x720" gives "1280" and "720", while "800x600x2"
// leaves "600x2" for the height and is refused. The outputs are written only when both halves are
// good, so a failure leaves the sizes as they were.
bool parseSize(const std::string& text, int& width, int& height)
{
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto w = parseNumber<int>(text.substr(0, x), 16, 16384);
    auto h = parseNumber<int>(text.substr(x + 1), 16, 16384);
    if (!w || !h) return false;
    width = *w;
    height = *h;
    return true;
}

// Stores an option's value; returns null when it was taken, else what the value should have been.
using StoreOption = const char* (*)(ProgramOptions& options, const std::string& value);

// One row of the option table. The parser and the help text both work from these fields, so a row
// is all that a new option needs besides its place in ProgramOptions.
struct OptionSpec {
    const char* name;        // "--frames"
    const char* shortName;   // "-h"; null when there is none
    // Also decides how the parser treats the option: non-null means that a value is required, null
    // that one is refused.
    const char* valueName;   // "N" in the help text; null for a flag, which takes no value
    const char* help;        // one line per '\n'
    // A plain function pointer, so the lambdas in the table can't capture anything; what they
    // change must be reached through `options`.
    StoreOption store;
};

// Text values may not be empty: an empty --log or --drive is a slip, never a request.
const char* storeText(std::string& field, const std::string& value, const char* what)
{
    // The returned text completes the parser's message "... is not a file name". It must outlive
    // the call, which the string literals passed here do.
    if (value.empty()) return what;
    field = value;
    return nullptr;
}

// The order of the rows is the order in the help text. Lambdas that return a bare nullptr spell
// out their return type, since the deduced one would be std::nullptr_t and would not fit
// StoreOption.
const OptionSpec kOptions[] = {
    {"--content", nullptr, "DIR", "resource directory (default: the build's content output)",
     [](ProgramOptions& o, const std::string& v) { return storeText(o.contentDir, v, "a directory"); }},
    {"--data-dir", nullptr, "DIR", "writable directory (default: $XDG_DATA_HOME/mirav)",
     [](ProgramOptions& o, const std::string& v) { return storeText(o.dataDir, v, "a directory"); }},
    {"--headless", nullptr, nullptr, "run without a window (also when there is no display)",
     [](ProgramOptions& o, const std::string&) -> const char* {
         o.headless = true;
         return nullptr;
     }},
    {"--frames", nullptr, "N", "stop after N frames",
     [](ProgramOptions& o, const std::string& v) -> const char* {
         // The parsed optional is stored directly and then tested. A refused value leaves the
         // field empty, but parsing ends there, so no caller receives it.
         o.frames = parseNumber<long>(v, 1, std::numeric_limits<long>::max());
         return o.frames ? nullptr : "a frame count (1 or more)";
     }},
    {"--screenshot", nullptr, "FILE", "write the last frame as PNG",
     [](ProgramOptions& o, const std::string& v) { return storeText(o.screenshotPath, v, "a file name"); }},
    {"--drive", nullptr, "FILE", "play a drive file (see README)",
     [](ProgramOptions& o, const std::string& v) { return storeText(o.drivePath, v, "a file name"); }},
    {"--seed", nullptr, "N", "seed the random source",
     [](ProgramOptions& o, const std::string& v) -> const char* {
         // The full 32-bit range is open, 0 included. Whether a seed was given is told by the
         // optional being filled, not by its value.
         o.seed = parseNumber<std::uint32_t>(v, 0, std::numeric_limits<std::uint32_t>::max());
         return o.seed ? nullptr : "an unsigned 32-bit number";
     }},
    {"--log", nullptr, "FILE", "also write the whole log to FILE, each line after its frame",
     [](ProgramOptions& o, const std::string& v) { return storeText(o.logPath, v, "a file name"); }},
    {"--verbose", nullptr, nullptr, "print the whole log on stderr (by default only its errors)",
     [](ProgramOptions& o, const std::string&) -> const char* {
         o.verbose = true;
         return nullptr;
     }},
    {"--size", nullptr, "WxH", "window or headless frame size in pixels (default 1280x720)",
     [](ProgramOptions& o, const std::string& v) -> const char* {
         return parseSize(v, o.width, o.height) ? nullptr : "a size WxH (16 to 16384 each)";
     }},
    {"--draw-every-frame", nullptr, nullptr,
     "draw and show every frame whole, changed or not (also headless);\n"
     "for comparing with the usual drawing of what changed",
     [](ProgramOptions& o, const std::string&) -> const char* {
         o.drawEveryFrame = true;
         return nullptr;
     }},
    {"--context-loss-at", nullptr, "N", "recreate the GL context at frame N",
     [](ProgramOptions& o, const std::string& v) -> const char* {
         o.contextLossAt = parseNumber<long>(v, 1, std::numeric_limits<long>::max());
         return o.contextLossAt ? nullptr : "a frame number (1 or more)";
     }},
    {"--load", nullptr, "N",
     "start in the story with load number N (-1 new game,\n"
     "a slot number, 300+n a replay); the logos are skipped",
     [](ProgramOptions& o, const std::string& v) -> const char* {
         // Bounds only the number as a whole, from -1 to 999; whether it leads to an existing slot
         // or replay is not checked here.
         o.loadNumber = parseNumber<int>(v, -1, 999);
         return o.loadNumber ? nullptr : "a load number (-1 to 999)";
     }},
    {"--voice-clock", nullptr, nullptr, "start in the voice clock",
     [](ProgramOptions& o, const std::string&) -> const char* {
         o.voiceClock = true;
         return nullptr;
     }},
    {"--clock", nullptr, "'YYYY-MM-DD HH:MM'", "fix the local clock (it then moves with the frames)",
     [](ProgramOptions& o, const std::string& v) { return storeText(o.clock, v, "a time YYYY-MM-DD HH:MM"); }},
    {"--coverage", nullptr, "FILE", "write the script lines that ran to FILE at exit\n"
                                    "(mirav-lint --coverage FILE CONTENT lists the lines never shown)",
     [](ProgramOptions& o, const std::string& v) { return storeText(o.coveragePath, v, "a file name"); }},
    {"--help", "-h", nullptr, "this text",
     [](ProgramOptions& o, const std::string&) -> const char* {
         o.showHelp = true;
         return nullptr;
     }},
};

// Matches whole names only, so "--frame" does not stand for "--frames". The pointer refers to the
// constant table and stays valid, and null means that the option is unknown.
const OptionSpec* findOption(const std::string& key)
{
    for (const OptionSpec& spec : kOptions)
        if (key == spec.name || (spec.shortName && key == spec.shortName)) return &spec;
    return nullptr;
}

} // namespace

// Picks the first usable base: an XDG path of "/data" gives "/data/mirav", while a relative or
// missing one falls back to HOME. With neither, the result is empty, which parseProgramOptions()
// reports unless --data-dir fills the gap.
std::string defaultDataDirectory(const char* xdgDataHome, const char* home)
{
    if (xdgDataHome && *xdgDataHome == '/') return std::string(xdgDataHome) + "/mirav";
    if (home && *home) return std::string(home) + "/.local/share/mirav";
    return {};
}

// Works from left to right and stops at the first error. A repeated option simply stores again, so
// its last value wins.
OptionsResult parseProgramOptions(const std::vector<std::string>& args, const OptionDefaults& defaults)
{
    ProgramOptions options;
    // Defaults go in before the loop so that options given on the command line replace them.
    options.contentDir = defaults.contentDir;
    options.dataDir = defaults.dataDir;

    auto fail = [](std::string message) { return OptionsResult{std::nullopt, std::move(message)}; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& argument = args[i];
        // Options that take a value read it from the next argument or after '='.
        std::string key = argument, value;
        bool hasValue = false;
        // Only the first '=' splits, so "--log=a=b" gives the value "a=b". Arguments without the
        // leading "--" are not split, which makes "-h=1" an unknown option.
        if (auto eq = argument.find('='); argument.rfind("--", 0) == 0 && eq != std::string::npos) {
            key = argument.substr(0, eq);
            value = argument.substr(eq + 1);
            hasValue = true;
        }
        const OptionSpec* spec = findOption(key);
        if (!spec) return fail("unknown option '" + argument + "' (see --help)");
        // `hasValue` is tested, not the text, so "--headless=" is refused although nothing follows
        // the sign.
        if (!spec->valueName && hasValue) return fail("option " + key + " takes no value");
        if (spec->valueName && !hasValue) {
            if (i + 1 >= args.size()) return fail("option " + key + " needs a value");
            // The next argument is taken whatever it looks like. This is what lets "--load -1"
            // work, and it also means that "--log --verbose" logs to a file named "--verbose".
            value = args[++i];
        }
        if (const char* expected = spec->store(options, value))
            return fail("option " + key + ": '" + value + "' is not " + expected);
    }

    // Checked after the loop, so the order of the two options doesn't matter. The test asks
    // whether a load number is present, so 0 and -1 count as well.
    if (options.loadNumber && options.voiceClock)
        return fail("--load and --voice-clock both choose the first screen; give one");
    // Has to wait until the options are read, because --data-dir can supply the directory that the
    // defaults lack.
    if (options.dataDir.empty())
        return fail("no writable directory: set XDG_DATA_HOME or HOME, or give --data-dir");
    return {std::move(options), {}};
}

std::string programUsage()
{
    // Help texts start in this column; a longer name and value push it out by two spaces.
    constexpr std::size_t kHelpColumn = 24;
    std::string usage = "usage: mirav [options]\n";
    for (const OptionSpec& spec : kOptions) {
        std::string head = std::string("  ") + spec.name;
        if (spec.shortName) head += std::string(", ") + spec.shortName;
        if (spec.valueName) head += std::string(" ") + spec.valueName;
        // Pads to the help column, leaving at least two spaces. "  --frames N" has 12 characters
        // and gets 12 more; the --clock head has 28 and gets 2, so its help starts at 30. The
        // comparison also keeps the unsigned subtraction from going below zero.
        head.append(head.size() + 2 > kHelpColumn ? 2 : kHelpColumn - head.size(), ' ');
        usage += head;
        for (const char* c = spec.help; *c; ++c) {
            usage += *c;
            // Further lines of a help text are indented to the same column, so the table needs no
            // padding of its own.
            if (*c == '\n') usage.append(kHelpColumn, ' ');
        }
        usage += '\n';
    }
    // This closing text is written by hand, not built from a table, so a change to the drive
    // commands in parseDriveScript() has to be repeated here.
    usage += "\nThe console shows the log's errors and the program's own messages; --verbose shows\n"
             "every line, and --log FILE keeps every line whatever the console shows.\n"
             "\nA drive file holds one command a line, played at 60 frames a second (README):\n"
             "  wait N | tap X Y | hold X Y FRAMES | drag X1 Y1 X2 Y2 FRAMES | hover X Y\n"
             "  rightclick X Y | swipe left|right|up|down | type TEXT\n"
             "  key back|menu|escape|up|down|left|right|enter | alarm stop|snooze\n"
             "  shot FILE | until TEXT [N] | background | foreground | quit\n"
             "Points are design points (480 x 270), origin bottom left.\n";
    return usage;
}
