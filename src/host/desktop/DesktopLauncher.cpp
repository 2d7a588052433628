/*
 * Hands web pages, share posts and dialogs to the desktop, and writes each request's outcome to
 * the log. A web page runs as a separate process whose id waits in m_children until reapChildren
 * finds it finished. The borrowed window decides how much happens: when it is null, no opener
 * starts, the clipboard is left alone and a dialog ends as a log line, while share posts still go
 * to their file.
 */
#include "host/desktop/DesktopLauncher.hpp"

#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"

#include <SDL.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

extern char** environ;

namespace host {

// Does not wait: an opener that is still running outlives the launcher.
DesktopLauncher::~DesktopLauncher() { reapChildren(); }

bool DesktopLauncher::isWebAddress(const std::string& url)
{
    auto startsWith = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    // An embedded null would end the address early at c_str(), so the opener would receive
    // something other than what was checked here.
    return (startsWith("http://") || startsWith("https://")) &&
           std::none_of(url.begin(), url.end(), [](char c) { return c == '\0' || c == '\n' || c == '\r'; });
}

bool DesktopLauncher::openWebPage(const std::string& url)
{
    if (!isWebAddress(url)) {
        engine::log("[Error] -- web page refused (not an http or https address): \"%s\", nothing opened", url.c_str());
        return false;
    }
    if (!m_window) {
        engine::log("[Host] web page (no display): %s", url.c_str());
        return false;
    }
    // Arguments go straight to the opener: the address can never become a shell command.
    std::vector<char*> argv{m_opener.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Looks the opener up in PATH and passes on this process's environment. Zero means the process
    // was started; whether the page really opened is not known here.
    if (posix_spawnp(&pid, m_opener.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        engine::log("[Error] -- web page: could not start %s for %s, nothing opened", m_opener.c_str(), url.c_str());
        return false;
    }
    m_children.push_back(pid);
    engine::log("[Host] web page opened: %s", url.c_str());
    return true;
}

void DesktopLauncher::reapChildren()
{
    // With WNOHANG, waitpid returns 0 for a child still running, its pid once it has exited and -1
    // on an error. Both nonzero results drop the entry, so with 100 running and 200 finished only
    // 100 stays.
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [](pid_t pid) {
                                        int status = 0;
                                        return ::waitpid(pid, &status, WNOHANG) != 0;
                                    }),
                     m_children.end());
}

bool DesktopLauncher::sharePost(const std::string& text)
{
    // A clipboard failure does not change the return value, which depends on the file alone.
    if (m_window && SDL_SetClipboardText(text.c_str()) != 0)
        engine::log("[Error] -- share post: clipboard unavailable (%s), kept in the log only", SDL_GetError());

    if (m_writableDirectory.empty()) {
        engine::log("[Error] -- share post: no writable directory, post not kept: %s", text.c_str());
        return false;
    }
    std::string path = m_writableDirectory;
    if (path.back() != '/') path += '/';
    path += "shared_posts.log";
    std::string contents;
    // The atomic write replaces the whole file, so the earlier posts are read first and written
    // back with the new one at the end. A file that does not exist yet leaves contents empty.
    if (std::ifstream in(path, std::ios::binary); in)
        contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    engine::LocalTime t = engine::Clock::shared().localNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    contents += std::string(stamp) + "\t" + text + "\n";
    if (!engine::FileUtils::shared().writeFileAtomically(path, contents)) {
        engine::log("[Error] -- share post: could not write %s, post not kept", path.c_str());
        return false;
    }
    engine::log("[Host] share post kept in %s", path.c_str());
    return true;
}

void DesktopLauncher::showDialog(const std::optional<std::string>& title, const std::string& message,
                                 const std::string& button)
{
    engine::log("[Host] dialog: %s%s%s [%s]", title ? title->c_str() : "", title ? " / " : "", message.c_str(),
                button.c_str());
    if (!m_window) return;
    // SDL gets bare pointers into these strings and to buttonData, so they must live until
    // SDL_ShowMessageBox returns, which is when the dialog is closed. Return and Escape both press
    // the single button.
    SDL_MessageBoxButtonData buttonData{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                        0, button.c_str()};
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = m_window;
    data.title = title ? title->c_str() : "";
    data.message = message.c_str();
    data.numbuttons = 1;
    data.buttons = &buttonData;
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
        engine::log("[Error] -- dialog could not be shown (%s), logged only", SDL_GetError());
}

} // namespace host
