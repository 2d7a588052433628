// AssetStore: the desktop host's packaged assets. Packaging is the identity: a ".pg" is a PNG or
// JPEG, a ".tg" UTF-8 text, a ".sg" Ogg Vorbis or WAV, a ".mg" a Matroska movie, each stored as
// a plain file under the resource directories (the main one first, then the SD-card one).
// Asset paths come from scripts and save files, which a player can edit: a path that is
// absolute, empty, holds a NUL or has a ".." component is refused with a log line, never read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class AssetStore {
public:
    // Each root is a directory; a trailing '/' is added when missing.
    void setRoots(const std::vector<std::string>& roots);
    const std::vector<std::string>& roots() const { return m_roots; }

    static bool isAcceptablePath(std::string_view path);

    // The full path of the asset's file; empty (with a log line naming `use`) when the path is
    // refused or no root holds it.
    std::optional<std::string> resolve(const std::string& path, const char* use) const;
    std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path, const char* use) const;
    std::optional<std::string> readText(const std::string& path, const char* use) const;

private:
    std::vector<std::string> m_roots;
};

} // namespace host
