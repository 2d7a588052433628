// The game reaches its host only through the bridge classes (NativeLauncher, SoundEngine,
// MovieEngine, the effect player and the entry points): no other game file includes the host
// interface or a host implementation, so the game never knows which host runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

TEST(HostBoundary, OnlyTheBridgeClassesIncludeTheHost)
{
    const fs::path src = fs::path(MIRAV_SOURCE_DIR) / "src";
    const std::set<std::string> bridge{"app/bridge/NativeLauncher", "app/bridge/SoundEngine",
                                       "app/bridge/MovieEngine", "app/bridge/SimpleAudioEngine",
                                       "app/bridge/HostEntryPoints"};
    std::vector<std::string> offenders;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".hpp") continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        // the hosts and the programs
        if (rel.rfind("host/", 0) == 0 || rel.rfind("main/", 0) == 0 || rel.rfind("phone/", 0) == 0) continue;
        std::string stem = rel.substr(0, rel.size() - ext.size());
        if (bridge.count(stem)) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("#include \"host/") != std::string::npos) offenders.push_back(rel);
    }
    EXPECT_TRUE(offenders.empty()) << "include the host: " << ::testing::PrintToString(offenders);
}
