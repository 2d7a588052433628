// StageState: the progress variables (section 進行状況 of the variable store) that describe the
// stage, read and written by the stage nodes and the story's stage commands. A restore rebuilds
// the stage from them, so every write goes through here. Writes to a missing store are dropped
// quietly (tools and tests without game data); a too-short array is extended.
#pragma once

#include "engine/base/Value.hpp"

#include <string_view>

class StageState {
public:
    static const engine::Value& get(std::string_view name);
    static void set(std::string_view name, engine::Value value);
    // Element `index` of the array `name`.
    static const engine::Value& getEntry(std::string_view name, std::size_t index);
    static void setEntry(std::string_view name, std::size_t index, engine::Value value);
};
