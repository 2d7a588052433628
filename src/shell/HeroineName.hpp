// HeroineName: the rules of the heroine's given name as the name entry applies them to what the
// host's text entry returns. The text may be anything the host hands over, so it is read as strict
// UTF-8: each malformed byte is one rejected character, shown as U+FFFD.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace heroine_name {

inline constexpr const char* kDefaultName = "さやね";
inline constexpr std::size_t kMaxCharacters = 4;

// The text without a leading byte-order mark, cut to its first four code points.
std::string cut(std::string_view text);

// The characters of `text` that `allowed` does not hold, in order, repeats included.
std::vector<std::string> nonMatchCharacters(std::string_view text, std::string_view allowed);

// "使用できない文字\n「c」…\nが含まれています".
std::string rejectionMessage(const std::vector<std::string>& rejected);

struct Result {
    std::string name;                   // never empty
    std::vector<std::string> rejected;  // non-empty: the alert is due
};
// Cut, checked against `allowed`, and the default name for a rejected or blank one (spaces only,
// half or full width, count as blank).
Result resolve(std::string_view entered, std::string_view allowed);

} // namespace heroine_name
