// The packaged loop table of the built content carries the loop marks the sound build wrote for
// every track and effect that has them, so an introduction plays once and the loop repeats.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using Marks = std::map<std::string, std::pair<std::string, std::string>>;   // name → (start, end)

// A file that cannot be opened gives an empty map, a line with fewer than three columns is
// skipped, and a repeated name keeps its last marks.
Marks marksOf(const std::string& tsvPath)
{
    Marks marks;
    std::ifstream in(tsvPath);
    for (std::string line; std::getline(in, line);) {
        std::istringstream columns(line);
        std::string name, start, end;
        if (std::getline(columns, name, '\t') && std::getline(columns, start, '\t') && std::getline(columns, end))
            marks[name] = {start, end};
    }
    return marks;
}

} // namespace

TEST(LoopTable, EveryLoopMarkTheSoundBuildWroteIsInTheTable)
{
    Marks written = marksOf(std::string(MIRAV_BUILD_DIR) + "/sound/bgm.loops.tsv");
    Marks effects = marksOf(std::string(MIRAV_BUILD_DIR) + "/sound/seev.loops.tsv");
    // insert leaves existing keys alone, so a name found in both files keeps the marks from the
    // music one.
    written.insert(effects.begin(), effects.end());
    // Missing files also read as an empty map, and the comparing loop at the end would then pass
    // without checking anything.
    ASSERT_FALSE(written.empty()) << "the music recipes mark their loops";
    ASSERT_TRUE(std::any_of(written.begin(), written.end(), [](const auto& m) { return m.second.first != "0"; }))
        << "some track has an introduction before its loop";

    tinyxml2::XMLDocument table;
    ASSERT_EQ(table.LoadFile((std::string(MIRAV_CONTENT_DIR) + "/other/loopdata.tg").c_str()), tinyxml2::XML_SUCCESS);
    Marks packaged;
    int rows = 0;
    for (auto* row = table.RootElement()->FirstChildElement(); row; row = row->NextSiblingElement(), ++rows) {
        auto text = [&](const char* field) {
            auto* element = row->FirstChildElement(field);
            return element && element->GetText() ? std::string(element->GetText()) : std::string();
        };
        // Rows sharing a name collapse to one entry here, which is why rows are counted
        // separately.
        packaged[text("ファイル名")] = {text("ループ開始サンプル数"), text("ループ終了サンプル数")};
    }
    EXPECT_EQ(rows, 54) << "the game checks the row count";
    for (const auto& [name, marks] : written) {
        // Must stop here when the name is absent, since operator[] below would insert an empty
        // pair. Packaged names without written marks are not checked.
        ASSERT_TRUE(packaged.count(name)) << name;
        EXPECT_EQ(packaged[name], marks) << name;
    }
}
