// mirav-fonttool: builds the game's bitmap font from a scalable font file.
//
//   mirav-fonttool --font FONT.ttf --output DIR/testFont.fnt [--size PX] [--line-height PX]
//                  [--descent PX] [--list FILE] [--chars TEXT] [--no-base] INPUT...
//
// The font holds the base set (ASCII, kana, full-width forms, Japanese punctuation, the game's
// marks) plus every character found in the INPUT files and directories (UTF-8 text; binary
// files are passed over). It writes DIR/testFont.fnt (BMFont text format) and its atlas pages
// DIR/testFont.png (DIR/testFont_1.png ... when one page is not enough). --list also writes the
// characters the font can draw as one UTF-8 line (the name entry's list of allowed characters).
// The line height defaults to 1.25 × the size; --descent puts the baseline that many pixels above
// the bottom of the line box (default: the face's descender) and the rest of the spare space
// above the glyphs. Characters of the inputs that the font file lacks
// are reported and left out (base characters it lacks are left out quietly); the run succeeds.
#include "CharacterScan.hpp"
#include "GlyphAtlas.hpp"

#include "../common/FontFace.hpp"
#include "../common/PngWriter.hpp"

#include "engine/base/Utf8.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: mirav-fonttool --font FONT --output OUT.fnt [--size PX] [--line-height PX] "
                 "[--descent PX] [--list FILE] [--chars TEXT] [--no-base] INPUT...\n");
}

bool sameContent(const std::filesystem::path& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == text;
}

// Leaves an identical file untouched, so a rebuild that changes no character rebuilds nothing after it.
bool writeText(const std::filesystem::path& path, const std::string& text)
{
    if (sameContent(path, text)) return true;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temp = path;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv)
{
    std::string fontPath, outputPath, listPath, extraChars;
    int size = 40;
    int lineHeight = 0;
    int descent = -1;
    bool withBase = true;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--font") fontPath = value();
        else if (arg == "--output") outputPath = value();
        else if (arg == "--list") listPath = value();
        else if (arg == "--chars") extraChars += value();
        else if (arg == "--size") size = std::atoi(value().c_str());
        else if (arg == "--line-height") lineHeight = std::atoi(value().c_str());
        else if (arg == "--descent") descent = std::atoi(value().c_str());
        else if (arg == "--no-base") withBase = false;
        else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "fonttool: unknown option %s\n", arg.c_str());
            usage();
            return 2;
        } else {
            inputs.push_back(arg);
        }
    }
    if (fontPath.empty() || outputPath.empty() || size <= 0 || descent < -1) {
        usage();
        return 2;
    }

    std::set<char32_t> requested;
    if (!fonttool::addTextCharacters(extraChars, requested)) {
        std::fprintf(stderr, "fonttool: --chars is not UTF-8 text\n");
        return 2;
    }
    std::vector<std::string> problems;
    for (const std::string& input : inputs)
        if (!fonttool::scanPath(input, requested, problems)) problems.push_back("no such file or directory: " + input);
    std::set<char32_t> characters = withBase ? fonttool::baseCharacters() : std::set<char32_t>{};
    characters.insert(requested.begin(), requested.end());
    for (const std::string& problem : problems) std::fprintf(stderr, "fonttool: %s\n", problem.c_str());

    std::string error;
    std::unique_ptr<tools::FontFace> font = tools::FontFace::open(fontPath, size, error);
    if (!font) {
        std::fprintf(stderr, "fonttool: %s\n", error.c_str());
        return 1;
    }
    std::vector<char32_t> missing;
    fonttool::AtlasOptions options;
    options.lineHeight = lineHeight > 0 ? lineHeight : (size * 5 + 2) / 4;
    options.descent = descent;
    if (descent >= options.lineHeight) {
        std::fprintf(stderr, "fonttool: --descent %d leaves no room in a line of %d\n", descent, options.lineHeight);
        return 2;
    }
    fonttool::Atlas atlas = fonttool::buildAtlas(*font, characters, options, missing);
    std::erase_if(missing, [&](char32_t c) { return !requested.count(c); });
    if (!missing.empty()) {
        std::string list;
        for (char32_t c : missing) {
            char code[16];
            std::snprintf(code, sizeof code, " U+%04X", unsigned(c));
            list += code;
        }
        std::fprintf(stderr, "fonttool: %zu characters are not in %s, left out:%s\n", missing.size(),
                     fontPath.c_str(), list.c_str());
    }

    std::filesystem::path output(outputPath);
    std::string stem = output.stem().string();
    std::vector<std::string> pageFiles;
    for (std::size_t page = 0; page < atlas.pages.size(); ++page) {
        std::string name = page == 0 ? stem + ".png" : stem + "_" + std::to_string(page) + ".png";
        pageFiles.push_back(name);
        std::filesystem::path pagePath = output.parent_path() / name;
        if (!tools::writePng(pagePath.string(), atlas.pageWidth, atlas.pageHeight, atlas.pages[page], error)) {
            std::fprintf(stderr, "fonttool: %s\n", error.c_str());
            return 1;
        }
    }
    if (!writeText(output, fonttool::describeAtlas(atlas, pageFiles))) {
        std::fprintf(stderr, "fonttool: cannot write %s\n", outputPath.c_str());
        return 1;
    }
    if (!listPath.empty()) {
        std::string list;
        for (const fonttool::PlacedGlyph& glyph : atlas.glyphs) engine::utf8::append(list, glyph.id);
        if (!writeText(listPath, list)) {
            std::fprintf(stderr, "fonttool: cannot write %s\n", listPath.c_str());
            return 1;
        }
    }
    std::printf("fonttool: %zu glyphs on %zu page(s) of %dx%d -> %s\n", atlas.glyphs.size(), atlas.pages.size(),
                atlas.pageWidth, atlas.pageHeight, outputPath.c_str());
    return 0;
}
