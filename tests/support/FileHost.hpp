// FileHost: a host for the data suites and benchmarks that serves packaged texts and bytes as plain
// files through the engine's search paths (packaging is the identity, as on the desktop) and does
// nothing for everything else but keeping the dialogs it was asked to show.
#pragma once

#include "engine/resources/FileUtils.hpp"
#include "host/Host.hpp"

namespace datatest {

class FileHost : public host::Host {
public:
    FileHost() { host::Host::setCurrent(this); }
    ~FileHost() override
    {
        if (host::Host::current() == this) host::Host::setCurrent(nullptr);
    }

    std::optional<std::vector<std::uint8_t>> decrypt(const std::string& path) override
    {
        return engine::FileUtils::shared().readBytes(path);
    }
    std::optional<std::string> decryptString(const std::string& path) override
    {
        return engine::FileUtils::shared().readText(path);
    }

    void changeOrientation(int) override {}
    void postShareText(const std::string&) override {}
    void openWebPage(const std::string&) override {}
    void showTextField(const std::string&) override {}
    void addAlarm(int) override {}
    void deleteAlarm(int) override {}
    void showDialog(const std::optional<std::string>&, const std::string& message, const std::string&) override
    {
        dialogs.push_back(message);
    }
    std::optional<std::string> resourceDirectory() override { return std::nullopt; }
    std::optional<std::string> resourceDirectoryForSD() override { return std::nullopt; }
    bool isMountSdcard() override { return false; }
    std::optional<std::string> writableDirectory() override { return std::nullopt; }
    bool playMovie(const std::string&, const host::MovieHandles&) override { return false; }
    void stopMovie() override {}
    void playSound(const host::SoundRequest&) override {}
    void setSoundVolume(int, float) override {}
    bool isSoundPlaying(int) override { return false; }
    void stopSoundWithFadeTime(int, float) override {}
    void pauseSound(int) override {}
    void resumeSound(int) override {}
    void playEffect(const std::string&, float) override {}

    std::vector<std::string> dialogs;  // the messages of the dialogs shown, in order
};

} // namespace datatest
