// CharacterScan: the base set and the scan of content files.
#include "CharacterScan.hpp"

#include "engine/base/Utf8.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fonttool {

namespace {
void addRange(std::set<char32_t>& out, char32_t first, char32_t last)
{
    for (char32_t c = first; c <= last; ++c)
        if (isDrawable(c)) out.insert(c);
}

// Marks and symbols the screens draw outside the content texts (end markers, lists, bullets).
constexpr std::u32string_view kMarks =
    U"▼▲▽△■□◆◇●○◎★☆♪♫→←↑↓…‥―—‐‘’“”×÷±※♂♀〜～・°℃％＆＊＃＠";

std::string readFile(const std::filesystem::path& path, bool& ok)
{
    std::ifstream in(path, std::ios::binary);
    ok = bool(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void scanFile(const std::filesystem::path& path, std::set<char32_t>& out, std::vector<std::string>& problems)
{
    bool readOk = false;
    std::string text = readFile(path, readOk);
    if (!readOk) {
        problems.push_back("cannot read " + path.string() + ", skipped");
        return;
    }
    if (text.find('\0') != std::string::npos) return;  // binary (a picture or sound), not text
    if (!addTextCharacters(text, out)) problems.push_back("not UTF-8 text: " + path.string() + ", skipped");
}
} // namespace

bool isDrawable(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;          // controls and line breaks
    if (c >= 0xD800 && c <= 0xDFFF) return false;                      // surrogates
    if (c >= 0x0300 && c <= 0x036F) return false;                      // combining accents
    if (c == 0x3099 || c == 0x309A) return false;                      // combining (semi-)voiced marks
    if (c >= 0x200B && c <= 0x200F) return false;                      // zero-width and direction marks
    if (c >= 0xFE00 && c <= 0xFE0F) return false;                      // variation selectors
    if (c == 0xFEFF || c == 0xFFFD || c > 0x10FFFF) return false;      // byte-order mark, replacement
    return true;
}

std::set<char32_t> baseCharacters()
{
    std::set<char32_t> out;
    addRange(out, 0x20, 0x7E);      // ASCII
    addRange(out, 0x3000, 0x303F);  // ideographic space and Japanese punctuation 、。「」『』【】
    addRange(out, 0x3041, 0x309F);  // hiragana
    addRange(out, 0x30A0, 0x30FF);  // katakana, ・ and ー
    addRange(out, 0xFF01, 0xFF5E);  // full-width digits, letters and punctuation ！？（）０-９
    for (char32_t c : kMarks) out.insert(c);
    return out;
}

bool addTextCharacters(std::string_view text, std::set<char32_t>& out)
{
    bool malformed = false;
    std::vector<char32_t> chars = engine::utf8::decode(text, &malformed);
    if (malformed) return false;
    for (char32_t c : chars)
        if (isDrawable(c)) out.insert(c);
    return true;
}

bool scanPath(const std::filesystem::path& path, std::set<char32_t>& out, std::vector<std::string>& problems)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        scanFile(path, out, problems);
        return true;
    }
    if (!fs::is_directory(path, ec)) return false;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) scanFile(file, out, problems);
    return true;
}

} // namespace fonttool
