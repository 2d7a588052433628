/*
 * Forwards the game's requests to the current host, which is looked up on each call, so attaching
 * or detaching a host takes effect at the next request. hostFor() returns that host or logs its
 * absence, and the callers then skip the request or return nullopt or false. The two asset readers
 * also check the name before the host sees it. Text entry and share posts bring no answer back
 * here; it arrives later through NativeManager.
 */
#include "app/bridge/NativeLauncher.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "host/Host.hpp"

namespace {
// `what` is the calling method's name for the log line. Callers must test the result, which is
// null when no host is attached.
host::Host* hostFor(const char* what)
{
    host::Host* h = host::Host::current();
    if (!h) engine::log("[Error] -- no host for NativeLauncher::%s, neutral result taken", what);
    return h;
}

// Asset names come from scripts, tables and saves: whatever host serves them, a name that is
// absolute or climbs out of the resource directories ("..") is refused before it is asked.
bool isAssetName(const std::string& path, const char* what)
{
    if (engine::FileUtils::isSafeRelativeName(path)) return true;
    engine::log("[Error] -- asset path refused (absolute or outside the resource directories): \"%s\" for "
                "NativeLauncher::%s, nothing read", path.c_str(), what);
    return false;
}
} // namespace

void NativeLauncher::orientationDevice(int orientation)
{
    if (host::Host* h = hostFor("orientationDevice")) h->changeOrientation(orientation);
}

// Registers no callback itself: the template overload does that and then calls this one. Called
// directly, a later success report runs whatever share callback is still registered.
void NativeLauncher::postTwitter(const std::string& text)
{
    engine::log("NativeLauncher::postTwitter - S");
    if (host::Host* h = hostFor("postTwitter")) h->postShareText(text);
    engine::log("NativeLauncher::postTwitter - E");
}

void NativeLauncher::showWebView(const std::string& url)
{
    if (host::Host* h = hostFor("showWebView")) h->openWebPage(url);
}

void NativeLauncher::showTextField(const std::string& text)
{
    if (host::Host* h = hostFor("showTextField")) h->showTextField(text);
}

void NativeLauncher::addNotification(int alarmId)
{
    if (host::Host* h = hostFor("addNotification")) h->addAlarm(alarmId);
}

void NativeLauncher::deleteNotification(int alarmId)
{
    if (host::Host* h = hostFor("deleteNotification")) h->deleteAlarm(alarmId);
}

void NativeLauncher::showAlertView(const std::optional<std::string>& title, const std::string& message,
                                   const std::string& button)
{
    if (host::Host* h = hostFor("showAlertView")) h->showDialog(title, message, button);
}

std::optional<std::string> NativeLauncher::getResourceDirectory()
{
    host::Host* h = hostFor("getResourceDirectory");
    // No host and a host without an answer both give nullopt, which AppController turns into an
    // empty string and leaves out of the search paths.
    return h ? h->resourceDirectory() : std::nullopt;
}

std::optional<std::string> NativeLauncher::getResourceDirectoryForSD()
{
    host::Host* h = hostFor("getResourceDirectoryForSD");
    return h ? h->resourceDirectoryForSD() : std::nullopt;
}

bool NativeLauncher::isMountSdcard()
{
    host::Host* h = hostFor("isMountSdcard");
    return h && h->isMountSdcard();
}

std::optional<std::vector<std::uint8_t>> NativeLauncher::decrypt(const std::string& path, unsigned* length)
{
    host::Host* h = hostFor("decrypt");
    // The host is tested first, so with none attached only that is logged and the name is not
    // examined.
    if (!h || !isAssetName(path, "decrypt")) return std::nullopt;
    auto bytes = h->decrypt(path);
    if (!bytes) return std::nullopt;
    // An asset of zero bytes still counts as success: the log shows 0, *length becomes 0 and an
    // empty vector comes back, not nullopt.
    auto count = static_cast<unsigned>(bytes->size());
    engine::log("decrypt length:%u", count);
    if (length) *length = count;
    return bytes;
}

std::optional<std::string> NativeLauncher::decryptString(const std::string& path)
{
    host::Host* h = hostFor("decryptString");
    // && binds tighter than ?:, so the host is asked only when it exists and the name has passed.
    return h && isAssetName(path, "decryptString") ? h->decryptString(path) : std::nullopt;
}
