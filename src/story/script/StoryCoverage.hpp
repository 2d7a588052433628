// StoryCoverage: which script lines a play ran and how often, for an author who wants to know
// what their drive files reach (mirav --coverage FILE, then mirav-lint --coverage). Off until
// started; once on, the story player counts every command it runs at the command's line and every
// page it shows at the line its text is typed on (EventElement::getLine). The file is plain text,
// one line per script line that ran:
//     # mirav coverage: file, line, times run
//     story/prologue.tg	14	1
#pragma once

#include <map>
#include <string>
#include <utility>

class StoryCoverage {
public:
    using Counts = std::map<std::pair<std::string, int>, long>;   // (script file, line) → runs

    static void start();
    static bool isOn() { return s_on; }
    static void count(const std::string& file, int line);
    static const Counts& counts() { return s_counts; }

    // Writes the counts (sorted by file and line) whole or not at all; false when it cannot.
    static bool write(const std::string& path);
    // Adds the counts of a file written by write(); false, with the line at fault, when it is not one.
    static bool read(const std::string& text, Counts& into, int* badLine = nullptr);

private:
    inline static bool s_on = false;
    inline static Counts s_counts;
};
