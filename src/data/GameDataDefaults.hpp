// GameDataDefaults: the initial contents of the categories the program creates itself: progress
// (a new game), settings, memory data and the platform category. Every leaf is text; runs of
// flags are strings of one digit per flag.
#pragma once

#include "engine/base/Value.hpp"

#include <cstddef>
#include <string>

class GameDataDefaults {
public:
    static engine::Value status();    // 進行状況
    static engine::Value settings();  // 環境設定
    static engine::Value memory();    // 想い出
    static engine::Value platform();  // プラットフォーム

    // A flag string: `length` copies of `digit`.
    static std::string flags(std::size_t length, char digit = '0') { return std::string(length, digit); }
};
