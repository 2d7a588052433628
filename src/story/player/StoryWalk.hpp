// StoryWalk: every step of one subevent's walk in document order, through every branch, as a
// restore walks it (executing nothing). A save names its place by what it can find again after
// the scripts changed: a text record by its read-mark number, its key, how often the same key
// came before (lines of one number share their key: a line's name variants never meet in one
// walk), its index among the records and its neighbours' keys; a call by its value, its
// arguments and how often the same call came before.
#pragma once

#include "story/script/Event.hpp"
#include "story/script/EventFunctionID.hpp"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct StoryStep {
    kEventFunctionID id = kEventFunctionID::Unknown;
    std::string key;                       // a record's key text; a command's own text
    std::optional<std::string> arg1, arg2; // a call's 引数1 and 引数2
    bool shown = false;                    // a record with text to show
    int textIndex = -1;                    // the index among the text records, else -1
    int textsBefore = 0;                   // how many text records come before the step
    // Among text records of the same key, among calls of the same value and arguments, among
    // transformation choices: how many came before.
    int occurrence = 0;
};

class StoryWalk {
public:
    // Walks `event` from its start; its cursor is put back where it was.
    explicit StoryWalk(Event& event);

    const std::vector<StoryStep>& steps() const { return m_steps; }
    // The step the event's cursor stands on, when the walk passes it.
    std::optional<std::size_t> stepAt(const Event& event) const;
    // The step of text record `index`; none past the last.
    std::optional<std::size_t> textStep(int index) const;
    int textCount() const { return static_cast<int>(m_texts.size()); }
    // The keys of the text records before and after the step's own (none at either end).
    std::optional<std::string> previousKey(std::size_t step) const;
    std::optional<std::string> nextKey(std::size_t step) const;

    // What the window shows and a save can stand on: story lines, floating texts and questions.
    static bool isTextRecord(kEventFunctionID id);
    // A command whose second run would change the game's variables or the subevent stack.
    static bool changesVariables(kEventFunctionID id);

private:
    std::vector<StoryStep> m_steps;
    std::vector<std::size_t> m_texts; // the step of each text record
    std::map<std::pair<const void*, std::size_t>, std::size_t> m_byPosition;
};
