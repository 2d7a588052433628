// BrightColor: the "輝度" text of the scripts and the stored stage state, eight hex digits read as
// four bytes v1 v2 v3 v4: red 2·v4·k, green 2·v3·k, blue 2·v2·k (truncated, at most 255), where
// k = min(v1, 128) / 128, or 1 as soon as v2, v3 or v4 is 128 or more. "80808080" is white.
// Anything else is logged and reads as white, so a bad attribute never darkens the stage.
#pragma once

#include "engine/base/Geometry.hpp"

#include <string>
#include <string_view>

// The tint of a brightness text, alpha 255.
engine::Color4B brightStringToColor3B(std::string_view text);

// A brightness text that reads back as `color` (exactly for the tints the scripts can give;
// an odd component of a dimmed tint comes back one step brighter). The stored stage state keeps
// this, so that a restored figure has the tint it had.
std::string brightColorToString(const engine::Color3B& color);
