// NativeLauncher: the game's calls into its host application (orientation, share posts, web
// pages, text entry, alarms, dialogs, resource directories, packaged assets). Each call goes to
// host::Host::current(); with no host, or when the host cannot answer, the neutral result comes
// back (nothing done, empty, false) and the game goes on.
#pragma once

#include "app/bridge/NativeManager.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class NativeLauncher {
public:
    // 0 landscape, 1 portrait. The caller resizes the frame itself.
    static void orientationDevice(int orientation);

    // Registers the posting callback, then asks the host to post; success arrives later
    // through NativeManager::finishTwitter.
    template <typename T>
    static void postTwitter(const std::string& text, T* target, void (T::*callback)())
    {
        NativeManager::sharedNativeManager()->setTwitterCallFunc(target, callback);
        postTwitter(text);
    }
    static void postTwitter(const std::string& text);

    static void showWebView(const std::string& url);

    // Registers the text-entry callback, then opens the host's text entry with `text`.
    template <typename T>
    static void showTextField(const std::string& text, T* target,
                              void (T::*callback)(engine::Node* node, const std::string& text))
    {
        NativeManager::sharedNativeManager()->setTextFieldFunc(target, callback);
        showTextField(text);
    }
    static void showTextField(const std::string& text);

    static void addNotification(int alarmId);
    static void deleteNotification(int alarmId);
    static void showAlertView(const std::optional<std::string>& title, const std::string& message,
                              const std::string& button);

    // With a trailing '/'; empty when the host cannot say.
    static std::optional<std::string> getResourceDirectory();
    static std::optional<std::string> getResourceDirectoryForSD();
    static bool isMountSdcard();

    // The plain bytes of a packaged asset; logs "decrypt length:%u". Empty (and *length left
    // as it was) when the host has nothing for the path.
    static std::optional<std::vector<std::uint8_t>> decrypt(const std::string& path,
                                                             unsigned* length = nullptr);
    static std::optional<std::string> decryptString(const std::string& path);
};
