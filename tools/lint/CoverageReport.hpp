// CoverageReport: the pages of the text window a play never showed, per subevent, from the counts
// of mirav --coverage. Every listed subevent is walked as the game assembles it; its pages (story
// lines and questions) stand at the script line their text is typed on, the line the player
// counts when it shows them.
#pragma once

#include "PackTables.hpp"
#include "story/script/StoryCoverage.hpp"

#include <string>
#include <vector>

class CoverageReport {
public:
    struct Line {
        int line = 0;
        std::string text;   // as the window shows it, line breaks as "/"
        bool shown = false;
    };
    struct SubEvent {
        std::string name;
        std::string file;
        std::vector<Line> lines;
        int shownCount() const;
    };

    CoverageReport(const PackTables& tables, const StoryCoverage::Counts& counts);
    const std::vector<SubEvent>& subEvents() const { return m_subEvents; }

    // Per subevent its count and the lines never shown (only the count for one never reached),
    // then a summary line "mirav-lint: coverage: ...".
    std::string format() const;

private:
    std::vector<SubEvent> m_subEvents;
};
