// DesktopLauncher: the host services a desktop has its own tools for: web pages go to the
// desktop's opener (started directly with its arguments, never through a shell, http and https
// only), share posts to the clipboard and to "shared_posts.log" in the writable directory,
// dialogs to an SDL message box, alarms to the AlarmService. Without a display everything is
// logged instead.
#pragma once

#include "host/desktop/AlarmService.hpp"

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

struct SDL_Window;

namespace host {

class DesktopLauncher {
public:
    DesktopLauncher() = default;
    ~DesktopLauncher();

    void setWindow(SDL_Window* window) { m_window = window; }   // borrowed; null when headless
    void setWritableDirectory(const std::string& dir)
    {
        m_writableDirectory = dir;
        m_alarms.setWritableDirectory(dir);
    }
    // The opener program ("xdg-open" unless set; tests point it elsewhere).
    void setOpener(const std::string& program) { m_opener = program; }

    // Returns whether an opener was started.
    bool openWebPage(const std::string& url);
    // Returns whether the post was kept (written to the log file).
    bool sharePost(const std::string& text);
    void showDialog(const std::optional<std::string>& title, const std::string& message, const std::string& button);

    // Collects openers that have exited.
    void reapChildren();

    AlarmService& alarms() { return m_alarms; }

    static bool isWebAddress(const std::string& url);

private:
    SDL_Window* m_window = nullptr;
    std::string m_writableDirectory;
    std::string m_opener = "xdg-open";
    std::vector<pid_t> m_children;
    AlarmService m_alarms;
};

} // namespace host
