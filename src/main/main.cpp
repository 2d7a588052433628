// mirav: the desktop program. It starts the game through the same entries a phone host calls
// (library load, renderer initialisation, launch), then runs one frame per loop: window input,
// the drive file, host reports, the director's frame. Headless runs (no display, or --headless)
// draw into an offscreen framebuffer and stop when the drive file ends or after --frames.
// Exit status: 0 done, 1 the game cannot start (resources, writable directory, GL),
// 2 a bad command line, 3 the drive file failed (its message names the line).
#include "main/DriveRunner.hpp"
#include "main/Options.hpp"
#include "main/ProgramRun.hpp"

#include <cstdio>
#include <cstdlib>

#ifndef MIRAV_CONTENT_DIR
#define MIRAV_CONTENT_DIR ""
#endif

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    OptionDefaults defaults{MIRAV_CONTENT_DIR, defaultDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))};
    OptionsResult parsed = parseProgramOptions(args, defaults);
    if (!parsed.options) {
        std::fprintf(stderr, "mirav: %s\n", parsed.error.c_str());
        return kExitUsage;
    }
    if (parsed.options->showHelp) {
        std::fputs(programUsage().c_str(), stdout);
        return kExitDone;
    }
    return runProgram(*parsed.options);
}
