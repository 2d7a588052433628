// Property lists (saves, settings, memory data, user defaults, sheets, particles): whatever
// parses must be written so that it reads back as the same value, and every reading of a leaf
// (the user-default accessors) must hold.
#include "FuzzSupport.hpp"

#include "engine/base/PropertyList.hpp"

#include <cstdlib>

namespace {
void readLeaves(const engine::Value& value, int depth)
{
    if (depth > 64) return;
    if (value.isString()) {
        (void)value.asInt();
        (void)value.asLongLong();
        (void)value.asFloat();
        (void)value.asBool();
        return;
    }
    for (const engine::Value& item : value.arrayItems()) readLeaves(item, depth + 1);
    for (const auto& entry : value.dictionaryEntries()) readLeaves(entry.second, depth + 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    auto value = engine::parsePlist(fuzz::textOf(data, size));
    if (!value) return 0;
    readLeaves(*value, 0);
    auto again = engine::parsePlist(engine::writePlist(*value));
    // A written file always reads back (characters XML cannot carry are dropped on writing, so
    // the round trip is compared only through a second one).
    if (!again) std::abort();
    if (engine::parsePlist(engine::writePlist(*again)) != again) std::abort();
    return 0;
}
