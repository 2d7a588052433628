/*
 * Turns a list entry into a table cell and reads the number it plays. A list passes
 * playableNumber's outcome on to makeRow as playable, or a condition of its own, as the two do not
 * call each other.
 */
#include "shell/OmakeListRow.hpp"

#include "engine/base/Log.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNTableViewCell.hpp"

#include <charconv>
#include <cstdio>

namespace omake_list {

std::string rowText(int index, const std::string& name, bool seen)
{
    if (!seen) return kLocked;
    char number[16];
    // index counts from 0 and is padded to two places: 4 gives " 5. " and 11 gives "12. ", which
    // keeps one- and two-digit rows aligned in character count.
    std::snprintf(number, sizeof number, "%2d. ", index + 1);
    return number + name;
}

engine::RefPtr<VNTableViewCell> makeRow(const RowLook& look, int index, const std::string& name, bool seen,
                                        bool playable)
{
    auto cell = VNTableViewCell::create();
    if (!cell) return nullptr;
    cell->setSeparatorColor({0, 0, 0, 1});
    cell->setSeparatorLeftInset(look.separatorLeft);
    cell->setSeparatorRightInset(look.separatorRight);
    cell->setTextEdgePoint(look.textEdge);
    cell->setIconEdgePoint({5, 0});
    if (playable) cell->setSelectImageWithPath(kSelectImage);
    if (engine::LabelBMFont* label = cell->getTextLabel()) {
        label->setString(rowText(index, name, seen));
        label->setColor({0, 0, 0});
    }
    return cell;
}

std::optional<int> playableNumber(const engine::Value& row, const char* key, const char* screen, int index)
{
    constexpr int kLargest = 999;   // picture names carry three digits
    const std::string& text = row.get(key).asString();
    int number = -1;
    const char* end = text.data() + text.size();
    // from_chars skips no blanks and stops at the first character that does not fit, so stop must
    // equal end: "12a" fails there, "007" gives 7, "-1" and "1000" fail the range, and an
    // overflowing number sets error.
    auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end || number < 0 || number > kLargest) {
        engine::log("[Error] %s - row %d: %s \"%s\" is no number, the row cannot be played", screen, index + 1, key,
                    text.c_str());
        return std::nullopt;
    }
    return number;
}

} // namespace omake_list
