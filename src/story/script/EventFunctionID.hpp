// kEventFunctionID: the numeric id of every script command, one enumerator per row of the command
// table (EventCommands.def), named by its Id column. 0 means an unknown name; 1 is not a command
// but the interpreter's mark for "the event stack is exhausted".
#pragma once

enum class kEventFunctionID : int {
    Unknown = 0,
    EventStackEnd = 1,
#define EVENT_COMMAND(number, Id, ...) Id = number,
#include "story/script/EventCommands.def"
};
