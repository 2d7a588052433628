/*
 * Wraps the text NativeLauncher::decryptString returns for a path, or gives null when there is
 * none.
 */
#include "ui/VNString.hpp"

#include "app/bridge/NativeLauncher.hpp"

engine::RefPtr<VNString> VNString::createWithContentsOfFile(const std::string& path)
{
    auto text = NativeLauncher::decryptString(path);
    if (!text) return nullptr;
    return engine::makeRef<VNString>(std::move(*text));
}
