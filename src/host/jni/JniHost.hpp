// JniHost: the phone host, reached through its Java classes. Each call is the host method the
// bridge fixes (class, name, signature, argument order); a failed lookup or a call that raises
// leaves the game unchanged and returns the neutral value. Completions come back through the
// native entry points in JniEntryPoints.cpp, which the host calls on its rendering thread.
#pragma once

#include "host/Host.hpp"

namespace host::jni {

class JniHost : public Host {
public:
    void changeOrientation(int orientation) override;
    void postShareText(const std::string& text) override;
    void openWebPage(const std::string& url) override;
    void showTextField(const std::string& initialText) override;
    void addAlarm(int alarmId) override;
    void deleteAlarm(int alarmId) override;
    void showDialog(const std::optional<std::string>& title, const std::string& message,
                    const std::string& button) override;
    std::optional<std::string> resourceDirectory() override;
    std::optional<std::string> resourceDirectoryForSD() override;
    bool isMountSdcard() override;
    // "getWritableDirectory" "()Ljava/lang/String;" on the main activity: the application's data
    // directory (a host call of the platform's, like the effect player, not one the bridge fixes).
    std::optional<std::string> writableDirectory() override;
    std::optional<std::vector<std::uint8_t>> decrypt(const std::string& path) override;
    std::optional<std::string> decryptString(const std::string& path) override;
    bool playMovie(const std::string& path, const MovieHandles& handles) override;
    // The phone host has no call to stop a movie: it plays to its end or until tapped.
    void stopMovie() override {}

    void playSound(const SoundRequest& request) override;
    void setSoundVolume(int channel, float volume) override;
    bool isSoundPlaying(int channel) override;
    void stopSoundWithFadeTime(int channel, float fadeSeconds) override;
    void pauseSound(int channel) override;
    void resumeSound(int channel) override;

    // The platform's own effect player ("EffectPlayer.playEffect(String, float)" in the host
    // package): not one of the bridge's calls, the glue the scene-graph platform brings.
    void playEffect(const std::string& path, float volume) override;
};

} // namespace host::jni
