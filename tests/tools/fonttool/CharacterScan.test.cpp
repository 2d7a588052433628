/*
 * Checks which characters the font tool gathers: the fixed base set, then what it finds in a
 * directory the test writes itself, where binary, broken and missing input each have a different
 * outcome.
 */
#include "CharacterScan.hpp"
#include "support/ProcessDirectory.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(CharacterScan, BaseSetHoldsWhatEveryScreenDrawsAndNoControls)
{
    std::set<char32_t> base = fonttool::baseCharacters();
    for (char32_t c : std::u32string(U"A z0~ あんゃアンー、。「」！？０９Ａ　▼■？…"))
        EXPECT_TRUE(base.count(c)) << "U+" << std::hex << unsigned(c);
    for (char32_t c : {U'\n', U'\t', char32_t(0x7F), char32_t(0x3099), char32_t(0xFEFF)})
        EXPECT_FALSE(base.count(c)) << "U+" << std::hex << unsigned(c);
}

TEST(CharacterScan, DirectoriesGiveTheirTextCharactersAndPassOverBinaryAndBrokenFiles)
{
    fs::path dir = miravtest::freshDirectory("fonttool-scan");
    fs::create_directories(dir / "story");
    std::ofstream(dir / "story" / "a.tg") << "\xEF\xBB\xBF漢字\r\n\tABC";   // with a byte-order mark
    // The explicit length of 9 keeps the two NUL bytes and the 3-byte kanji after them, which a
    // plain C string would cut off.
    std::ofstream(dir / "picture.pg", std::ios::binary) << std::string("\x89PNG\0\0鬱", 9);
    std::ofstream(dir / "broken.txt", std::ios::binary) << "龍\xFF";

    std::set<char32_t> found;
    std::vector<std::string> problems;
    // A broken file costs only its own characters and one problem; the scan still returns true.
    ASSERT_TRUE(fonttool::scanPath(dir, found, problems));
    EXPECT_EQ(found, (std::set<char32_t>{U'漢', U'字', U'A', U'B', U'C'}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("broken.txt"), std::string::npos);

    EXPECT_FALSE(fonttool::scanPath(dir / "missing", found, problems));
}
