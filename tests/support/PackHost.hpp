// The headless desktop host of the screen suites: packaged files come from a scratch pack the
// test writes, then from the built content, as the engine's search paths also have them; and the
// entry a test timeline records for an interface sound.
#pragma once

#include "app/bridge/HostEntryPoints.hpp"
#include "engine/resources/FileUtils.hpp"
#include "host/desktop/DesktopHost.hpp"

#include <regex>
#include <string>

namespace hosttest {

// Headless, serving `pack` (a directory path ending in "/") in front of the built content and
// writing into `writable`.
inline host::DesktopHostConfig packHostConfig(const std::string& pack, const std::string& writable)
{
    host::DesktopHostConfig config;
    config.resourceDirectory = pack;
    config.sdResourceDirectory = std::string(MIRAV_CONTENT_DIR) + "/";
    config.writableDirectory = writable;
    config.headless = true;
    return config;
}

// Starts `host` as the game's host, with the engine finding files where the host does.
inline void attachPackHost(host::DesktopHost& host, const std::string& pack)
{
    host.start();
    HostEntryPoints::attach(&host);
    engine::FileUtils::shared().setSearchPaths({pack, std::string(MIRAV_CONTENT_DIR) + "/"});
}

// "sound 4" for the interface sound sound/sesy/SESY004.sg, "effect <path>" for any other effect.
inline std::string effectEntry(const std::string& path)
{
    static const std::regex system("sound/sesy/SESY([0-9]{3})\\.sg");
    std::smatch number;
    if (std::regex_match(path, number, system)) return "sound " + std::to_string(std::stoi(number[1]));
    return "effect " + path;
}

} // namespace hosttest
