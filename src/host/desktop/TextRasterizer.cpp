/*
 * Settles on the first candidate font that exists and opens, once, at construction, and passes its
 * path with each line of text to the engine's TrueType renderer; an empty path means no font was
 * found, and render() then gives nullopt.
 */
#include "host/desktop/TextRasterizer.hpp"

#include "engine/base/Log.hpp"
#include "engine/text/TrueTypeText.hpp"

#include <algorithm>
#include <filesystem>

namespace host {
namespace {

const char* const kFontCandidates[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

} // namespace

TextRasterizer::TextRasterizer()
{
    for (const char* path : kFontCandidates) {
        // With an error code, a path that cannot be queried counts as absent instead of throwing
        // out of the constructor.
        std::error_code ec;
        if (std::filesystem::exists(path, ec) && engine::truetype::canOpen(path)) {
            m_fontPath = path;
            return;
        }
    }
    engine::log("[Error] -- text box: no system font found (fonts-ipafont-gothic), the box shows no text");
}

std::optional<engine::Image> TextRasterizer::render(const std::string& utf8, int pixelHeight)
{
    if (m_fontPath.empty() || utf8.empty() || pixelHeight <= 0) return std::nullopt;
    // One line: a line break in the text (an alarm's message may hold one) shows as a space.
    std::string line = utf8;
    // A newline byte never occurs inside a multi-byte UTF-8 sequence, so replacing single bytes
    // cannot split a character.
    std::replace(line.begin(), line.end(), '\n', ' ');
    return engine::truetype::render(m_fontPath, line, pixelHeight);
}

} // namespace host
