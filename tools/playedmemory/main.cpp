// mirav-played-memory: the memory file ("memorydata.plist") of a player part-way through the
// game, for the extras' tests and drive files. It is made by the game's own data layer over the
// built content, so it always matches the tables. What the player has seen:
//   stills     0 (common), variations 8 and 9 of still 7 (7 itself unseen; 9 has no thumbnail),
//              1 with its variation 6 (complete), variation 10 of still 2 (2 and 11 unseen), 4, 5;
//   events     0, 1 and 2 (common, no share value), 4 and 5 (suzaku's and byakko's love endings,
//              share values 1 and 2: the bonus stills 171 and 172 are due at once), 290 (always);
//              event 3 unseen, so the heroine's bonus still 170 is not due;
//   music      tracks 0 (always), 1, 2 and 5;
//   endings    ending 0, so houou is unlocked and hakuja still locked.
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Value.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "host/desktop/DesktopHost.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: mirav-played-memory --content DIR --data-dir DIR\n");
    return 2;
}

void setFlag(const char* path)
{
    GameDataUtil::setSubstituteGameData(engine::Value("1"), path);
}

} // namespace

int main(int argc, char** argv)
{
    std::string content, data;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--content") == 0) content = argv[i + 1];
        else if (std::strcmp(argv[i], "--data-dir") == 0) data = argv[i + 1];
        else return usage();
    }
    if (content.empty() || data.empty() || argc % 2 == 0) return usage();
    if (content.back() != '/') content += '/';
    if (data.back() != '/') data += '/';
    std::error_code error;
    std::filesystem::create_directories(data, error);
    // Start from a new player: an older memory file would be read back first.
    std::filesystem::remove(data + "memorydata.plist", error);

    engine::logging::setQuiet(true);
    host::DesktopHostConfig config;
    config.resourceDirectory = content;
    config.writableDirectory = data;
    config.headless = true;
    host::DesktopHost host(config);
    host::Host::setCurrent(&host);
    engine::FileUtils::shared().setSearchPaths({content});
    engine::FileUtils::shared().setWritablePath(data);
    engine::UserDefaults::shared().setFilePath("");
    GameDataUtil::loadGameData();
    if (!GameManager::sharedGameManager().getGameData("アルバム")) {
        std::fprintf(stderr, "mirav-played-memory: no album table under %s\n", content.c_str());
        return 1;
    }

    for (int still : {0, 8, 9, 1, 6, 10, 4, 5}) GameDataUtil::setAlbumFlg(still, 1);
    for (int event : {0, 1, 2, 4, 5}) {
        const std::string path = "想い出.イベント鑑賞済フラグ[" + std::to_string(event) + "]";
        setFlag(path.c_str());
    }
    for (int track : {1, 2, 5}) GameDataUtil::setMusicFlg(track, 1);
    setFlag("想い出.エンディング鑑賞済フラグ[0]");
    const bool saved = GameDataUtil::saveSystemMemoryData();
    host::Host::setCurrent(nullptr);
    if (!saved) {
        std::fprintf(stderr, "mirav-played-memory: could not write %smemorydata.plist\n", data.c_str());
        return 1;
    }
    std::printf("%smemorydata.plist\n", data.c_str());
    return 0;
}
