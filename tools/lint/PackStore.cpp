#include "PackStore.hpp"

#include "data/GameData.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/resources/FileUtils.hpp"
#include "host/Host.hpp"

#include <filesystem>
#include <stdlib.h>

namespace {

// The host the loaders read the pack through: packaged files are the pack's files, and nothing
// else a host does is asked for.
class PackFileHost : public host::Host {
public:
    explicit PackFileHost(std::string packDir) : m_packDir(std::move(packDir)) {}

    std::optional<std::vector<std::uint8_t>> decrypt(const std::string& path) override
    {
        return engine::FileUtils::shared().readBytes(m_packDir + "/" + path);
    }
    std::optional<std::string> decryptString(const std::string& path) override
    {
        return engine::FileUtils::shared().readText(m_packDir + "/" + path);
    }
    std::optional<std::string> resourceDirectory() override { return m_packDir + "/"; }
    std::optional<std::string> resourceDirectoryForSD() override { return std::nullopt; }
    bool isMountSdcard() override { return false; }
    std::optional<std::string> writableDirectory() override { return std::nullopt; }
    void changeOrientation(int) override {}
    void postShareText(const std::string&) override {}
    void openWebPage(const std::string&) override {}
    void showTextField(const std::string&) override {}
    void addAlarm(int) override {}
    void deleteAlarm(int) override {}
    void showDialog(const std::optional<std::string>&, const std::string&, const std::string&) override {}
    bool playMovie(const std::string&, const host::MovieHandles&) override { return false; }
    void stopMovie() override {}
    void playSound(const host::SoundRequest&) override {}
    void setSoundVolume(int, float) override {}
    bool isSoundPlaying(int) override { return false; }
    void stopSoundWithFadeTime(int, float) override {}
    void pauseSound(int) override {}
    void resumeSound(int) override {}
    void playEffect(const std::string&, float) override {}

private:
    std::string m_packDir;
};

// The first part of a path: its category ("主要キャラ" of "主要キャラ[1].縁").
std::string categoryOf(const std::string& path)
{
    return path.substr(0, path.find_first_of(".["));
}

} // namespace

PackStore::PackStore(const std::string& packDir)
{
    PackFileHost pack(packDir);
    host::Host* previousHost = host::Host::current();
    host::Host::setCurrent(&pack);
    // The loaders also read the settings and memory files of the writable directory: an empty
    // one of its own, so that no player's files are read (or moved aside when unreadable).
    auto& files = engine::FileUtils::shared();
    const std::string previousWritable = files.writablePath();
    std::string scratch = (std::filesystem::temp_directory_path() / "mirav-lint-XXXXXX").string();
    const bool haveScratch = ::mkdtemp(scratch.data()) != nullptr;
    if (haveScratch) files.setWritablePath(scratch);

    GameManager::sharedGameManager().getGameData().clear();
    GameDataUtil::loadGameData();
    GameDataUtil::loadEventData(-1);

    if (haveScratch) {
        files.setWritablePath(previousWritable);
        std::error_code error;
        std::filesystem::remove_all(scratch, error);
    }
    host::Host::setCurrent(previousHost);
}

std::optional<bool> PackStore::reads(const std::string& expression, const std::set<std::string>& arguments) const
{
    std::string path = expression;
    if (path.find('.') == std::string::npos) {
        const std::string* meaning = GameDataUtil::findDefinitionToValue(path);
        if (!meaning || meaning->find('.') == std::string::npos) return std::nullopt;   // not a path
        path = *meaning;
    }
    const engine::Value* category = GameDataUtil::getCoreDataObject(categoryOf(path));
    if (!category) return false;
    if (category->isArray() && category->size() == 0) return std::nullopt;   // a table the pack lacks
    engine::Value indexSource = engine::Value::makeDictionary();
    for (const std::string& argument : arguments) indexSource.set(argument, engine::Value("0"));
    const engine::Value value = GameDataUtil::getGameDataObject(path, &indexSource);
    // A path whose category part finds nothing reads as its own text.
    return !value.isNull() && !(value.isString() && value.asString() == path);
}
