// OmakeListRow: what the extras' lists (the music room, the story replay) share about their rows:
// the numbered row text, the row's look, and the numbers a row plays, read strictly: a field that
// is no plain decimal number makes the row unplayable instead of playing number 0.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/base/Ref.hpp"
#include "engine/base/Value.hpp"

#include <optional>
#include <string>

class VNTableViewCell;

namespace omake_list {

inline constexpr const char* kLocked = "？？？";
inline constexpr const char* kSelectImage = "in/omake/omake_main_tap_bg.pg";

// "%2d. %s" with the row's place (from 1) and the name, or "？？？" before it was seen.
std::string rowText(int index, const std::string& name, bool seen);

// The field `key` of `row` as a number 0-999, or none with a line naming the screen, the row and
// the value.
std::optional<int> playableNumber(const engine::Value& row, const char* key, const char* screen, int index);

// Where a list's row text starts and how far its separator stays from the row's sides.
struct RowLook {
    engine::Vec2 textEdge;
    float separatorLeft;
    float separatorRight;
};

// A row: the numbered text in black (rowText), a thin black separator, the tap look when the row
// plays. Its icon, at the left edge, is the caller's to set.
engine::RefPtr<VNTableViewCell> makeRow(const RowLook& look, int index, const std::string& name, bool seen,
                                        bool playable);

// A flag field of a memory list ("1" when seen or heard).
inline bool isSet(const engine::Value& row, const char* key) { return row.get(key).asString() == "1"; }

} // namespace omake_list
