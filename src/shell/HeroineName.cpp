/*
 * Turns entered text into a usable name: resolve() cuts it, checks what is left against the
 * allowed characters and falls back to the default name, keeping the rejected characters so that
 * rejectionMessage() can list them.
 */
#include "shell/HeroineName.hpp"

#include "engine/base/Utf8.hpp"

#include <algorithm>

namespace heroine_name {
namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Empty text counts as blank too, because all_of is true for an empty range.
bool isBlank(std::string_view text)
{
    const std::vector<char32_t> points = engine::utf8::decode(text);
    return std::all_of(points.begin(), points.end(), [](char32_t c) { return c == U' ' || c == U'\u3000'; });
}
} // namespace

std::string cut(std::string_view text)
{
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    std::size_t pos = 0;
    // decodeOne moves pos past one character, so the cut falls between characters: five kana of
    // three bytes each stop at pos 12, leaving four.
    for (std::size_t count = 0; count < kMaxCharacters && pos < text.size(); ++count) engine::utf8::decodeOne(text, pos);
    return std::string(text.substr(0, pos));
}

std::vector<std::string> nonMatchCharacters(std::string_view text, std::string_view allowed)
{
    std::vector<char32_t> allowedPoints = engine::utf8::decode(allowed);
    // U+FFFD stands for undecodable bytes, so it is dropped from the allowed set; otherwise broken
    // bytes there would let that character through.
    allowedPoints.erase(std::remove(allowedPoints.begin(), allowedPoints.end(), engine::utf8::kReplacement), allowedPoints.end());
    std::sort(allowedPoints.begin(), allowedPoints.end());
    std::vector<std::string> rejected;
    std::size_t pos = 0;
    while (pos < text.size()) {
        bool malformed = false;
        const char32_t c = engine::utf8::decodeOne(text, pos, &malformed);
        if (malformed || !std::binary_search(allowedPoints.begin(), allowedPoints.end(), c))
            rejected.push_back(engine::utf8::encode(malformed ? engine::utf8::kReplacement : c));
    }
    return rejected;
}

std::string rejectionMessage(const std::vector<std::string>& rejected)
{
    std::string list;
    for (const std::string& c : rejected) list += "「" + c + "」";
    return "使用できない文字\n" + list + "\nが含まれています";
}

Result resolve(std::string_view entered, std::string_view allowed)
{
    Result result;
    result.name = cut(entered);
    // Only the cut name is checked, so a forbidden fifth character causes no rejection.
    result.rejected = nonMatchCharacters(result.name, allowed);
    if (!result.rejected.empty() || isBlank(result.name)) result.name = kDefaultName;
    return result;
}

} // namespace heroine_name
