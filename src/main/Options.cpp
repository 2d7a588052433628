// Options: every value is checked here, so the rest of the program never sees a malformed number.
#include "main/Options.hpp"

#include <charconv>
#include <limits>

namespace {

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

} // namespace

std::string defaultDataDirectory(const char* xdgDataHome, const char* home)
{
    if (xdgDataHome && *xdgDataHome == '/') return std::string(xdgDataHome) + "/mirav";
    if (home && *home) return std::string(home) + "/.local/share/mirav";
    return {};
}

OptionsResult parseProgramOptions(const std::vector<std::string>& args, const OptionDefaults& defaults)
{
    ProgramOptions options;
    options.contentDir = defaults.contentDir;
    options.dataDir = defaults.dataDir;

    auto fail = [](std::string message) { return OptionsResult{std::nullopt, std::move(message)}; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Options that take a value read it from the next argument or after '='.
        std::string value;
        bool hasValue = false;
        std::string key = name;
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            key = name.substr(0, eq);
            value = name.substr(eq + 1);
            hasValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        auto missing = [&] { return fail("option " + key + " needs a value"); };
        auto bad = [&](const char* what) {
            return fail("option " + key + ": '" + value + "' is not " + what);
        };

        bool isFlag = key == "--help" || key == "-h" || key == "--headless" || key == "--voice-clock";
        if (isFlag && hasValue) return fail("option " + key + " takes no value");

        if (key == "--help" || key == "-h") {
            options.showHelp = true;
        } else if (key == "--headless") {
            options.headless = true;
        } else if (key == "--voice-clock") {
            options.voiceClock = true;
        } else if (key == "--content") {
            if (!takeValue()) return missing();
            if (value.empty()) return bad("a directory");
            options.contentDir = value;
        } else if (key == "--data-dir") {
            if (!takeValue()) return missing();
            if (value.empty()) return bad("a directory");
            options.dataDir = value;
        } else if (key == "--frames") {
            if (!takeValue()) return missing();
            auto n = parseNumber<long>(value, 1, std::numeric_limits<long>::max());
            if (!n) return bad("a frame count (1 or more)");
            options.frames = n;
        } else if (key == "--screenshot") {
            if (!takeValue()) return missing();
            if (value.empty()) return bad("a file name");
            options.screenshotPath = value;
        } else if (key == "--drive") {
            if (!takeValue()) return missing();
            if (value.empty()) return bad("a file name");
            options.drivePath = value;
        } else if (key == "--seed") {
            if (!takeValue()) return missing();
            auto n = parseNumber<std::uint32_t>(value, 0, std::numeric_limits<std::uint32_t>::max());
            if (!n) return bad("an unsigned 32-bit number");
            options.seed = n;
        } else if (key == "--log") {
            if (!takeValue()) return missing();
            if (value.empty()) return bad("a file name");
            options.logPath = value;
        } else if (key == "--size") {
            if (!takeValue()) return missing();
            if (!parseSize(value, options.width, options.height)) return bad("a size WxH (16 to 16384 each)");
        } else if (key == "--context-loss-at") {
            if (!takeValue()) return missing();
            auto n = parseNumber<long>(value, 1, std::numeric_limits<long>::max());
            if (!n) return bad("a frame number (1 or more)");
            options.contextLossAt = n;
        } else if (key == "--load") {
            if (!takeValue()) return missing();
            auto n = parseNumber<int>(value, -1, 999);
            if (!n) return bad("a load number (-1 to 999)");
            options.loadNumber = n;
        } else if (key == "--clock") {
            if (!takeValue()) return missing();
            if (value.empty()) return bad("a time YYYY-MM-DD HH:MM");
            options.clock = value;
        } else {
            return fail("unknown option '" + name + "' (see --help)");
        }
    }

    if (options.loadNumber && options.voiceClock)
        return fail("--load and --voice-clock both choose the first screen; give one");
    if (options.dataDir.empty())
        return fail("no writable directory: set XDG_DATA_HOME or HOME, or give --data-dir");
    return {std::move(options), {}};
}

std::string programUsage()
{
    return "usage: mirav [options]\n"
           "  --content DIR         resource directory (default: the build's content output)\n"
           "  --data-dir DIR        writable directory (default: $XDG_DATA_HOME/mirav)\n"
           "  --headless            run without a window (also when there is no display)\n"
           "  --frames N            stop after N frames\n"
           "  --screenshot FILE     write the last frame as PNG\n"
           "  --drive FILE          play a drive file (see README)\n"
           "  --seed N              seed the random source\n"
           "  --log FILE            also write the log to FILE\n"
           "  --size WxH            window or headless frame size in pixels (default 1280x720)\n"
           "  --context-loss-at N   recreate the GL context at frame N\n"
           "  --load N              start in the story with load number N (-1 new game,\n"
           "                        a slot number, 300+n a replay); the logos are skipped\n"
           "  --voice-clock         start in the voice clock\n"
           "  --clock 'YYYY-MM-DD HH:MM'  fix the local clock (it then moves with the frames)\n";
}
