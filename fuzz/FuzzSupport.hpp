// Shared by the fuzz targets: a quiet log, the built demo pack on the search paths, and a host
// that serves packaged texts and bytes as files (or a text of the target's choosing).
// Each target is one reader of outside bytes; libFuzzer calls LLVMFuzzerTestOneInput per input.
#pragma once

#include "support/FileHost.hpp"
#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace fuzz {

// The text of the current input, served for every packaged text when set.
class FuzzHost : public datatest::FileHost {
public:
    std::optional<std::string> served;
    std::optional<std::string> decryptString(const std::string& path) override
    {
        return served ? served : FileHost::decryptString(path);
    }
};

// Once per process: no log output (a finding is what the fuzzer reports), the demo pack as the
// resource directory, a scratch writable directory, and the host.
inline FuzzHost& setUp()
{
    static FuzzHost* host = [] {
        engine::logging::setQuiet(true);
        engine::FileUtils::shared().setSearchPaths({MIRAV_CONTENT_DIR});
        engine::FileUtils::shared().setWritablePath("/tmp/mirav-fuzz-writable");
        return new FuzzHost();  // lives as long as the process
    }();
    return *host;
}

inline std::string textOf(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzz
