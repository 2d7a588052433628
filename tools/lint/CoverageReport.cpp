/*
 * Reports which story lines were shown, according to a set of recorded counts. The constructor
 * parses the script of each subevent in the pack tables, steps through its events and keeps one
 * entry per source line that shows dialogue or a question, marked by whether the counts contain
 * it. format() then turns those stored entries into per-subevent text and a closing total, without
 * touching the scripts again.
 */
#include "CoverageReport.hpp"

#include "PackEventContext.hpp"
#include "story/script/Event.hpp"
#include "story/script/MultiString.hpp"
#include "story/script/StringUtil.hpp"

#include <algorithm>
#include <set>

namespace {
constexpr std::size_t kShownCharacters = 24;

std::string shortText(const std::string& value)
{
    // Line breaks are replaced first, so the entry stays on one report line and the length is
    // measured on the final text.
    std::string text = StringUtil::replaceString(value, "\n", "/");
    if (MultiString::characterCount(text) <= static_cast<int>(kShownCharacters)) return text;
    // The limit counts characters while substr counts bytes, so the offset is converted to avoid
    // cutting a multi-byte character.
    return text.substr(0, MultiString::byteOffsetOfCharacter(text, kShownCharacters)) + "…";
}
} // namespace

int CoverageReport::SubEvent::shownCount() const
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const Line& l) { return l.shown; }));
}

CoverageReport::CoverageReport(const PackTables& tables, const StoryCoverage::Counts& counts)
{
    for (const PackTables::SubEventRow& row : tables.subEvents()) {
        // This path both opens the script and serves as the lookup key in `counts`, so it must be
        // spelled as the recorder spells it.
        SubEvent subEvent{row.name, "story/" + row.fileName + ".tg", {}};
        PackEventContext context(tables);
        auto event = Event::create(context);
        // A script that fails to parse is still stored, with no lines, and format() passes over
        // it.
        if (event->parse(subEvent.file, row.name)) {
            std::set<int> seen;
            for (event->nextEvent(); !event->isEndEvent(); event->nextEvent()) {
                if (!event->isEnableNovel()) continue;
                const EventElement& page = *event->getNowEventElement();
                const kEventFunctionID id = page.getFunctionID();
                if (id != kEventFunctionID::OutputDaihon && id != kEventFunctionID::Question) continue;
                // Several events can share a source line; only the first is kept, so the totals
                // count lines and not events.
                if (page.getLine() <= 0 || !seen.insert(page.getLine()).second) continue;
                subEvent.lines.push_back(
                    {page.getLine(), shortText(page.getValue()), counts.count({subEvent.file, page.getLine()}) > 0});
            }
        }
        m_subEvents.push_back(std::move(subEvent));
    }
}

std::string CoverageReport::format() const
{
    std::string out;
    int lines = 0, shown = 0, reached = 0, withLines = 0;
    for (const SubEvent& s : m_subEvents) {
        if (s.lines.empty()) continue;
        const int n = static_cast<int>(s.lines.size()), k = s.shownCount();
        lines += n;
        shown += k;
        ++withLines;
        // The comparison adds 1 or 0, counting subevents with at least one line shown.
        reached += k > 0;
        out += s.name + " (" + s.file + "): ";
        // An entirely unseen subevent gets one summary line instead of a listing of all its lines.
        if (k == 0) {
            out += "never reached, " + std::to_string(n) + " line(s)\n";
            continue;
        }
        out += std::to_string(k) + " of " + std::to_string(n) + " line(s) shown\n";
        for (const Line& l : s.lines)
            if (!l.shown) out += "  " + s.file + ":" + std::to_string(l.line) + ": never shown: " + l.text + "\n";
    }
    // Subevents without lines are in neither total: with 3 of 5 lines shown in one, 0 of 4 in
    // another and a third empty, this says 3 of 9 lines and 1 of 2 subevents.
    out += "mirav-lint: coverage: " + std::to_string(shown) + " of " + std::to_string(lines) +
           " story line(s) shown; " + std::to_string(reached) + " of " + std::to_string(withLines) +
           " subevent(s) with lines reached\n";
    return out;
}
