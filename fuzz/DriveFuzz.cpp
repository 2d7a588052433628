// Drive files: every line parsed, or one message naming the line at fault.
#include "FuzzSupport.hpp"

#include "main/DriveScript.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    DriveParseResult result = parseDriveScript(fuzz::textOf(data, size), "fuzz.drive");
    if (!result.script && result.error.rfind("fuzz.drive:", 0) != 0) std::abort();
    return 0;
}
