// BMFontConfiguration: the .fnt reader and the per-file cache.
#include "engine/text/BMFontConfiguration.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/TextureCache.hpp"

#include <charconv>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// Keyed by full path, so different names that resolve to one file share a configuration. The map
// holds a reference, which keeps a font loaded after its last label is gone, until purgeCache().
std::map<std::string, RefPtr<BMFontConfiguration>>& cache()
{
    static std::map<std::string, RefPtr<BMFontConfiguration>> configurations;
    return configurations;
}

// The names labels ask for, each with the configuration its path gave, so a label of a known
// font asks the file system nothing. Valid for the search paths they were resolved under.
struct ResolvedNames {
    // A copy to compare with the current paths: after a change the same name may resolve to
    // another file, so create() then empties the map.
    std::vector<std::string> searchPaths;
    std::unordered_map<std::string, RefPtr<BMFontConfiguration>> configurations;
};

ResolvedNames& resolvedNames()
{
    static ResolvedNames names;
    return names;
}

// One record: its kind and its fields. Values keep their text; quotes are removed.
struct Record {
    std::string kind;
    std::map<std::string, std::string> fields;
};

// Takes the kind up to the first blank, then key=value fields to the end of the line. `page id=0
// file="a b.png"` gives kind page with id → 0 and file → a b.png. A blank line gives an empty
// kind, which init() passes over; nullopt means a malformed field. Carriage returns count as
// blanks, so CRLF files parse too.
std::optional<Record> parseRecord(const std::string& line)
{
    Record record;
    std::size_t pos = 0;
    auto skipBlanks = [&]() {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r')) ++pos;
    };
    skipBlanks();
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t' && line[pos] != '\r') record.kind += line[pos++];
    for (;;) {
        skipBlanks();
        if (pos >= line.size()) return record;
        std::size_t equals = line.find('=', pos);
        if (equals == std::string::npos) return std::nullopt;
        std::string key = line.substr(pos, equals - pos);
        // The search for '=' runs past blanks, so a stray word ends up in the key: `foo id=3`
        // yields the key `foo id`, which is refused here.
        if (key.empty() || key.find_first_of(" \t\"") != std::string::npos) return std::nullopt;
        pos = equals + 1;
        std::string value;
        if (pos < line.size() && line[pos] == '"') {
            // A quoted value may hold blanks and '='. There is no escape, so the next quote ends
            // it.
            std::size_t close = line.find('"', pos + 1);
            if (close == std::string::npos) return std::nullopt;
            value = line.substr(pos + 1, close - pos - 1);
            pos = close + 1;
        } else {
            while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t' && line[pos] != '\r') value += line[pos++];
        }
        // A key repeated on the line keeps its last value.
        record.fields[key] = value;
    }
}

// Gives nullopt for a missing key and for text that is not wholly an integer in range, such as an
// empty value or `12px`. Callers can't tell these apart, so an optional field with a bad value
// takes its default.
std::optional<long> integerField(const Record& record, const char* key)
{
    auto it = record.fields.find(key);
    if (it == record.fields.end()) return std::nullopt;
    long value = 0;
    const std::string& text = it->second;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

// Looks in three places, cheapest first: the name as given, then the full path it resolves to,
// then the file itself. A hit on the path also records the name, so the next label skips the
// resolving.
RefPtr<BMFontConfiguration> BMFontConfiguration::create(const std::string& fntFile)
{
    FileUtils& files = FileUtils::shared();
    ResolvedNames& names = resolvedNames();
    if (names.searchPaths != files.searchPaths()) {
        names.configurations.clear();
        names.searchPaths = files.searchPaths();
    }
    if (auto known = names.configurations.find(fntFile); known != names.configurations.end()) return known->second;
    // Names not found or not readable are not kept: each label of one logs again.
    std::string fullPath = files.fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        log("[Error] -- bitmap font not found: %s, no label", fntFile.c_str());
        return nullptr;
    }
    RefPtr<BMFontConfiguration> configuration;
    if (auto cached = cache().find(fullPath); cached != cache().end()) {
        configuration = cached->second;
    } else {
        std::optional<std::string> text = files.readText(fullPath);
        if (!text) {
            log("[Error] -- bitmap font unreadable: %s, no label", fntFile.c_str());
            return nullptr;
        }
        configuration = createWithText(*text, fullPath);
        if (!configuration) return nullptr;
        // Stored only after a successful parse, so a file that failed is read again at the next
        // request.
        cache()[fullPath] = configuration;
    }
    names.configurations[fntFile] = configuration;
    return configuration;
}

RefPtr<BMFontConfiguration> BMFontConfiguration::createWithText(const std::string& text, const std::string& fntFile)
{
    return makeRef<BMFontConfiguration>(text, fntFile);
}

// Both maps have to go together: resolved names hold their own references and would keep handing
// out the old configurations. Labels that hold one keep it.
void BMFontConfiguration::purgeCache()
{
    cache().clear();
    resolvedNames() = ResolvedNames();
}

// Works in two stages. The text is read whole into local lists first, since records may come in
// different orders; then the pages load and each glyph is checked against the pixel size of its
// page. After a failure the members may be partly filled, so the object must not be used.
bool BMFontConfiguration::init(const std::string& text, const std::string& fntFile)
{
    m_fileName = fntFile;
    constexpr int kEndOfFile = 0;
    // Logs and returns false, so a check can end init() in one statement. Zero can mark the end of
    // the file because real lines count from 1.
    auto fail = [&](int line, const std::string& what) {
        if (line == kEndOfFile)
            log("[Error] -- bitmap font unreadable: %s at the end of the file (%s), no label", fntFile.c_str(),
                what.c_str());
        else
            log("[Error] -- bitmap font unreadable: %s line %d (%s), no label", fntFile.c_str(), line, what.c_str());
        return false;
    };
    // Stays negative until a common line is read, as an accepted page count is at least 1.
    long declaredPages = -1;
    std::map<long, std::pair<int, std::string>> pageFiles;   // id → (line, file)
    std::vector<std::pair<int, BMFontGlyph>> glyphs;   // with their line numbers, checked once pages load
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // When the last line has no newline, end is text.size() and start moves past it, which
        // ends the loop.
        start = end + 1;
        ++lineNumber;
        std::optional<Record> record = parseRecord(line);
        if (!record) return fail(lineNumber, "not key=value fields");
        if (record->kind == "common") {
            std::optional<long> lineHeight = integerField(*record, "lineHeight");
            std::optional<long> base = integerField(*record, "base");
            std::optional<long> pages = integerField(*record, "pages");
            if (!lineHeight || *lineHeight <= 0) return fail(lineNumber, "no positive lineHeight");
            m_lineHeight = float(*lineHeight);
            // Without a usable base the baseline is taken at the bottom of the line box.
            m_base = base ? float(*base) : m_lineHeight;
            if (pages && (*pages < 1 || *pages > 64)) return fail(lineNumber, "pages out of range");
            declaredPages = pages ? *pages : 1;
        } else if (record->kind == "page") {
            std::optional<long> id = integerField(*record, "id");
            auto file = record->fields.find("file");
            if (!id || *id < 0 || *id >= 64) return fail(lineNumber, "page id missing or out of range");
            if (file == record->fields.end() || file->second.empty()) return fail(lineNumber, "page without a file");
            // A repeated id replaces the earlier entry. The line number is kept because the image
            // loads after the loop and a failure must still name its line.
            pageFiles[*id] = {lineNumber, file->second};
        } else if (record->kind == "char") {
            // The order fixes the indexes used below: 0 is the id, 1 to 4 the rectangle, 5 and 6
            // the offsets, 7 the advance.
            static const char* const keys[] = {"id", "x", "y", "width", "height", "xoffset", "yoffset", "xadvance"};
            long values[8];
            for (int i = 0; i < 8; ++i) {
                std::optional<long> value = integerField(*record, keys[i]);
                if (!value) return fail(lineNumber, std::string("char without a number for ") + keys[i]);
                values[i] = *value;
            }
            std::optional<long> page = integerField(*record, "page");
            // 0x10FFFF is the last Unicode code point. The test is made on the long, before the
            // cast to char32_t could wrap a negative id.
            if (values[0] < 0 || values[0] > 0x10FFFF) return fail(lineNumber, "char id out of range");
            if (values[1] < 0 || values[2] < 0 || values[3] < 0 || values[4] < 0)
                return fail(lineNumber, "negative glyph rectangle");
            BMFontGlyph glyph;
            glyph.id = char32_t(values[0]);
            glyph.rect = Rect(float(values[1]), float(values[2]), float(values[3]), float(values[4]));
            glyph.xOffset = float(values[5]);
            glyph.yOffset = float(values[6]);
            glyph.xAdvance = float(values[7]);
            // The upper bound is checked after the loop, because the common line with the page
            // count may follow the char lines.
            glyph.page = page ? int(*page) : 0;
            glyphs.emplace_back(lineNumber, glyph);
        }
    }
    if (declaredPages < 0) return fail(kEndOfFile, "no common line");
    if (glyphs.empty()) return fail(kEndOfFile, "no char lines");
    // Ids must run without gaps from 0, since a page's id is its index in m_pages: pages=2 needs
    // ids 0 and 1. Higher ids are accepted but not loaded.
    for (long id = 0; id < declaredPages; ++id)
        if (!pageFiles.count(id)) return fail(kEndOfFile, "page " + std::to_string(id) + " has no page line");

    for (long id = 0; id < declaredPages; ++id) {
        const auto& [line, file] = pageFiles[id];
        std::string path = FileUtils::pathBeside(fntFile, file);
        if (path.empty()) return fail(line, "page file \"" + file + "\" is outside the font's directory");
        Texture2D* texture = TextureCache::shared().addImage(path);
        if (!texture) return fail(line, "page image " + path + " did not load");
        m_pages.emplace_back(texture);
    }
    for (auto& [line, glyph] : glyphs) {
        if (glyph.page < 0 || glyph.page >= declaredPages) return fail(line, "char on a page that does not exist");
        const Texture2D* page = m_pages[std::size_t(glyph.page)].get();
        // An edge may touch the page border: on a page 256 wide, x=248 width=8 passes and x=250
        // width=8 fails.
        if (glyph.rect.maxX() > float(page->pixelsWide()) || glyph.rect.maxY() > float(page->pixelsHigh()))
            return fail(line, "char rectangle outside its page");
        m_glyphs[glyph.id] = glyph;
    }
    return true;
}

// The pointer leads into m_glyphs, so it is good only while the configuration lives; callers that
// store it need a reference to the configuration as well.
const BMFontGlyph* BMFontConfiguration::glyph(char32_t c) const
{
    auto it = m_glyphs.find(c);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

Texture2D* BMFontConfiguration::pageTexture(int page) const
{
    // The sign is tested first, because a negative page cast to size_t would become a huge index.
    return page >= 0 && std::size_t(page) < m_pages.size() ? m_pages[std::size_t(page)].get() : nullptr;
}

// Asking also records the character, so a second call for it returns false.
bool BMFontConfiguration::firstReportOfMissing(char32_t c) { return m_reportedMissing.insert(c).second; }

} // namespace engine
