/*
 * Expands the rows of EventCommands.def into one constexpr table and answers lookups over it by id
 * and by element name. An index built at compile time turns the id lookup into an array access,
 * while the name map is filled from the same rows on the first call to idOf. The table is static,
 * so the row pointers and the span handed out stay valid for the whole run.
 */
#include "story/script/EventCommand.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

using Kind = EventCommand::Kind;
using Operand = EventCommand::Operand;
using Run = EventCommand::Run;

constexpr EventCommand kCommands[] = {
#define EVENT_COMMAND(number, Id, name, kind, operand, asset, assetAttribute, run, handler) \
    {kEventFunctionID::Id, name, Kind::kind, Operand::operand, Run::run, asset, assetAttribute},
#include "story/script/EventCommands.def"
};

// The strict comparison rejects a repeated id as well as a misplaced one. It also makes the last
// row hold the largest id, which kLargestId relies on.
constexpr bool inIdOrder()
{
    for (std::size_t i = 1; i < std::size(kCommands); ++i)
        if (kCommands[i - 1].id >= kCommands[i].id) return false;
    return true;
}
static_assert(inIdOrder(), "the command table lists every id once, in increasing order");

constexpr int kLargestId = static_cast<int>(kCommands[std::size(kCommands) - 1].id);

// Row index by id; -1 for the ids without a command.
constexpr std::array<int, kLargestId + 1> kRowOfId = [] {
    std::array<int, kLargestId + 1> rows{};
    // Value initialisation leaves zeros, and 0 is a valid row, so the slots must become -1 before
    // the rows are entered.
    rows.fill(-1);
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        rows[static_cast<std::size_t>(kCommands[i].id)] = static_cast<int>(i);
    return rows;
}();

} // namespace

const EventCommand* EventCommand::find(kEventFunctionID id)
{
    const int number = static_cast<int>(id);
    // The enum can hold any int, so both ends are checked before indexing. An id in a gap, such as
    // 2, passes here and is caught by its -1 row.
    if (number < 0 || number > kLargestId) return nullptr;
    const int row = kRowOfId[static_cast<std::size_t>(number)];
    return row < 0 ? nullptr : &kCommands[row];
}

kEventFunctionID EventCommand::idOf(std::string_view name)
{
    static const auto byName = [] {
        std::unordered_map<std::string_view, kEventFunctionID> map;
        // The keys are views of the table's names, not copies. If a name occurred twice, emplace
        // would keep the first row's id.
        for (const EventCommand& command : kCommands) map.emplace(command.name, command.id);
        return map;
    }();
    static const std::size_t longest =
        std::max_element(std::begin(kCommands), std::end(kCommands), [](const EventCommand& a, const EventCommand& b) {
            return a.name.size() < b.name.size();
        })->name.size();
    // Story lines are looked up too: a long text is no command, without hashing it.
    if (name.size() > longest) return kEventFunctionID::Unknown;
    auto found = byName.find(name);
    return found == byName.end() ? kEventFunctionID::Unknown : found->second;
}

std::span<const EventCommand> EventCommand::all()
{
    return kCommands;
}
