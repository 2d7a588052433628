/*
 * Turns an asset's number or name into its packaged path by filling the pattern's format. Numbers
 * are printed into the format, names are pasted over its "%s", and formatFor() first picks the
 * format by the name's prefix.
 */
#include "story/script/StoryAssets.hpp"

#include <cstdio>

namespace {

constexpr const AssetPattern* kAll[] = {
    &StoryAssets::kBackground, &StoryAssets::kStill,  &StoryAssets::kFrame,       &StoryAssets::kFigure,
    &StoryAssets::kMusic,      &StoryAssets::kMovie,  &StoryAssets::kHelpPicture, &StoryAssets::kSoundEffect,
    &StoryAssets::kVoice,
};

} // namespace

const char* AssetPattern::formatFor(std::string_view name) const
{
    // Every name starts with an empty prefix, so without the first test a pattern that has no
    // other prefix would take its other format.
    return !m_otherPrefix.empty() && name.starts_with(m_otherPrefix) ? m_otherFormat : m_format;
}

std::string AssetPattern::path(int number) const
{
    // A "%s" format must not receive an int through snprintf, so the number goes in as text.
    if (std::string_view(m_format).find("%s") != std::string_view::npos) return path(std::to_string(number));
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, m_format, number);
    return buffer;
}

std::string AssetPattern::path(std::string_view name) const
{
    // The name is pasted in whole, however long; the format is "directory/%s.extension".
    const std::string_view format = formatFor(name);
    const std::size_t field = format.find("%s");
    if (field == std::string_view::npos) return std::string(format);
    std::string result(format.substr(0, field));
    result += name;
    result += format.substr(field + 2);
    return result;
}

std::string_view AssetPattern::kindPrefix(std::string_view name) const
{
    const std::string_view format = formatFor(name);
    // Without a field, find() gives npos and the whole format is returned.
    return format.substr(0, format.find('%'));
}

std::span<const AssetPattern* const> StoryAssets::all()
{
    return kAll;
}
