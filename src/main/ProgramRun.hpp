// ProgramRun: one run of the game from parsed options to its exit status.
#pragma once

#include "main/Options.hpp"

inline constexpr int kExitDone = 0;
inline constexpr int kExitCannotStart = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitDriveFailed = 3;

// Headless runs without a drive file and without --frames stop after this many frames (10 s).
inline constexpr long kDefaultHeadlessFrames = 600;

int runProgram(const ProgramOptions& options);
