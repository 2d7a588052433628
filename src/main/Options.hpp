// Options: the command line of the desktop program. Parsing is pure (argument list in, options or
// one error message out) so it can be tested without starting anything; main() owns the defaults
// that come from the build and the environment and passes them in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ProgramOptions {
    std::string contentDir;            // the resource directory
    std::string dataDir;               // the writable directory
    bool headless = false;             // also chosen when there is no display
    std::optional<long> frames;        // stop after this many frames
    std::string screenshotPath;        // the last frame as PNG
    std::string drivePath;             // the drive file played frame by frame
    std::optional<std::uint32_t> seed; // the random source
    std::string logPath;               // the whole log also goes there
    bool verbose = false;              // the whole log on stderr, not only its errors
    int width = 1280;                  // window or headless frame size in pixels
    int height = 720;
    bool drawEveryFrame = false;       // every frame drawn whole and shown, changed or not
    std::optional<long> contextLossAt; // frame at which the GL context is recreated
    std::optional<int> loadNumber;     // first request: the story player with this load number
    bool voiceClock = false;           // first request: the voice clock
    std::string clock;                 // "YYYY-MM-DD HH:MM": fixes the local clock
    std::string coveragePath;          // the script lines that ran, written at exit
    bool showHelp = false;
};

struct OptionDefaults {
    std::string contentDir;
    std::string dataDir;
};

struct OptionsResult {
    std::optional<ProgramOptions> options;
    std::string error;   // set when options is empty
};

// args excludes the program name.
OptionsResult parseProgramOptions(const std::vector<std::string>& args, const OptionDefaults& defaults);

// "$XDG_DATA_HOME/mirav", else "$HOME/.local/share/mirav"; empty when neither is set.
std::string defaultDataDirectory(const char* xdgDataHome, const char* home);

std::string programUsage();
