/*
 * Tallies runs per script file and line in one static map, and saves and reloads the tally as
 * tab-separated text. start() clears the map and switches counting on; until then count() does
 * nothing. read() fills a map of the caller's and leaves the running tally alone.
 */
#include "story/script/StoryCoverage.hpp"

#include "engine/resources/FileUtils.hpp"
#include "story/script/StringUtil.hpp"

#include <sstream>

namespace {
constexpr const char* kHeader = "# mirav coverage: file, line, times run\n";
}

void StoryCoverage::start()
{
    s_on = true;
    s_counts.clear();
}

void StoryCoverage::count(const std::string& file, int line)
{
    if (s_on && line > 0) ++s_counts[{file, line}];
}

bool StoryCoverage::write(const std::string& path)
{
    std::string text = kHeader;
    for (const auto& [place, runs] : s_counts)
        text += place.first + "\t" + std::to_string(place.second) + "\t" + std::to_string(runs) + "\n";
    return engine::FileUtils::shared().writeFileAtomically(path, text);
}

bool StoryCoverage::read(const std::string& text, Counts& into, int* badLine)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Skipped lines still advance `number`, so a reported bad line matches its place in the
        // file.
        if (line.empty() || line[0] == '#') continue;
        const auto fields = StringUtil::componentsSeparatedByString(line, "\t");
        if (fields.size() != 3 || fields[0].empty() || !StringUtil::isIntegerString(fields[1]) ||
            !StringUtil::isIntegerString(fields[2]) || StringUtil::intValue(fields[1]) <= 0) {
            if (badLine) *badLine = number;
            return false;
        }
        // Adding instead of assigning lets several files be merged into one map. Entries read
        // before a bad line stay in `into`.
        into[{fields[0], StringUtil::intValue(fields[1])}] += StringUtil::intValue(fields[2]);
    }
    return true;
}
