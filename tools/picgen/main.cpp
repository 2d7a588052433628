// mirav-picgen: makes the demo game's pictures (PNG files; the game's ".pg" pictures are plain
// PNG bytes here) from recipe files a content author edits.
//
//   mirav-picgen --output-dir DIR [--font FONT.ttf] [--list] RECIPE...
//
// Recipe format: one picture per line, '#' starts a comment line, no semicolons (the build reads
// the paths with CMake). Fields are separated by blanks; a value with blanks goes in double quotes.
//
//   PATH  WIDTHxHEIGHT  [option ...]
//
//   bg/bg_pt00.pg  1280x720  fill=#203a63 gradient=#6d9bc3 border=12,#f4e4c1 caption="bg_pt00 タイトル"
//   in/common/loading%d.pg  96x96  frames=4 spinner=48,48,30,4,10,#ffffff caption={frame}
//
// PATH is relative to DIR. Coordinates are pixels from the top-left corner. Options:
//   fill=COLOR                      background (default: transparent)
//   gradient=COLOR                  blend from the fill at the top to COLOR at the bottom
//   gradient-dir=vertical|horizontal   (horizontal: from the left edge to the right edge)
//   border=WIDTH,COLOR              a frame along the four edges
//   caption=TEXT                    text in the middle, drawn last; default: the file name
//                                   without extension; "none" draws no text; \n breaks lines;
//                                   {frame} is the frame number
//   caption-color=COLOR             default white; a dark outline keeps it readable on any fill
//   caption-size=PX                 default: height / 8, between 12 and 96
//   caption-at=X,Y                  centre of the caption (default: the picture's centre)
//   circle=CX,CY,R,COLOR            filled circle
//   ring=CX,CY,R,WIDTH,COLOR        circle outline
//   ellipse=CX,CY,RX,RY,COLOR       filled ellipse (eyes, mouths)
//   rect=X,Y,W,H,COLOR              filled rectangle
//   spinner=CX,CY,R,DOTS,DOTR,COLOR DOTS dots on a circle of radius R; the dot of the current
//                                   frame is lit, the others faint (loading indicators)
//   frames=N                        N pictures from this line: PATH holds %d or %0Nd, which
//                                   becomes the frame number 0 .. N-1
//   frames=A..B                     the same with the numbers A to B (eni_up_%02d.pg frames=1..15)
//   sheet=SHEET.plist               the picture is not a file of its own but a frame of the
//                                   sprite sheet SHEET.plist (relative to DIR), named PATH:
//                                   every picture with the same sheet goes into one picture
//                                   SHEET.png beside it, described in the engine's sheet format
//     crono/clock/clock_%d.png 64x96 frames=10 sheet=crono/clock/sorane.plist caption={frame}
// Shapes are drawn in the order given, after the fill and before the border and caption.
// Per-frame values: in any field, A..B steps evenly from A (first frame) to B (last frame), and
// A|B|C takes one choice per frame, cycling: ellipse=60,40,14,1|6|12|14,#000 opens an eye.
// COLOR is #rgb, #rgba, #rrggbb, #rrggbbaa, white, black or none.
//
// A bad line is reported as FILE:LINE and skipped; the run then ends with status 1 so the build
// shows it, after writing every good picture. --list prints the paths a recipe makes.
#include "Painter.hpp"
#include "Recipe.hpp"
#include "SheetPacker.hpp"

#include "../common/FontFace.hpp"
#include "../common/PngWriter.hpp"

#include "engine/base/PropertyList.hpp"
#include "engine/resources/FileUtils.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {
void usage() { std::fprintf(stderr, "usage: mirav-picgen --output-dir DIR [--font FONT] [--list] RECIPE...\n"); }

// "crono/clock/sorane.plist" -> "crono/clock/sorane.png".
std::string sheetPicturePath(const std::string& sheet) { return sheet.substr(0, sheet.size() - 6) + ".png"; }

std::string fileNameOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Packs each sheet's frames and writes its picture and description; false when one failed.
bool writeSheets(const std::string& outputDir, const std::map<std::string, std::vector<picgen::SheetFrame>>& sheets)
{
    bool allGood = true;
    for (const auto& [sheet, frames] : sheets) {
        std::vector<std::string> problems;
        picgen::PackedSheet packed = picgen::packSheet(frames, problems);
        for (const std::string& problem : problems) std::fprintf(stderr, "picgen: %s: %s\n", sheet.c_str(), problem.c_str());
        if (!problems.empty()) allGood = false;
        std::string error;
        const std::string picture = sheetPicturePath(sheet);
        if (!tools::writePng((std::filesystem::path(outputDir) / picture).string(), packed.picture.width,
                             packed.picture.height, packed.picture.rgba, error)) {
            std::fprintf(stderr, "picgen: %s: %s\n", sheet.c_str(), error.c_str());
            allGood = false;
            continue;
        }
        const std::string text = engine::writePlist(picgen::sheetDescription(packed, fileNameOf(picture)));
        if (!engine::FileUtils::shared().writeFileAtomically((std::filesystem::path(outputDir) / sheet).string(), text)) {
            std::fprintf(stderr, "picgen: cannot write %s\n", sheet.c_str());
            allGood = false;
        }
    }
    return allGood;
}
} // namespace

int main(int argc, char** argv)
{
    std::string outputDir, fontPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    bool listOnly = false;
    std::vector<std::string> recipes;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--output-dir" || arg == "--font") && i + 1 < argc) {
            (arg == "--font" ? fontPath : outputDir) = argv[++i];
        } else if (arg == "--list") {
            listOnly = true;
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            usage();
            return 2;
        } else {
            recipes.push_back(arg);
        }
    }
    if ((outputDir.empty() && !listOnly) || recipes.empty()) {
        usage();
        return 2;
    }

    bool allGood = true;
    std::string error;
    std::map<std::string, std::vector<picgen::SheetFrame>> sheets;
    std::unique_ptr<tools::FontFace> font;
    if (!listOnly) {
        font = tools::FontFace::open(fontPath, 32, error);
        if (!font) {
            std::fprintf(stderr, "picgen: %s; pictures get no captions\n", error.c_str());
            allGood = false;
        }
    }
    for (const std::string& recipePath : recipes) {
        std::ifstream in(recipePath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "picgen: cannot read %s\n", recipePath.c_str());
            allGood = false;
            continue;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        picgen::RecipeResult recipe = picgen::parseRecipe(text, recipePath);
        for (const std::string& problem : recipe.problems) std::fprintf(stderr, "picgen: %s\n", problem.c_str());
        if (!recipe.problems.empty()) allGood = false;
        for (const picgen::Picture& picture : recipe.pictures) {
            if (listOnly) {
                if (picture.sheet.empty()) std::printf("%s\n", picture.path.c_str());
                else if (!sheets.count(picture.sheet)) std::printf("%s\n%s\n", picture.sheet.c_str(), sheetPicturePath(picture.sheet).c_str());
                if (!picture.sheet.empty()) sheets[picture.sheet];
                continue;
            }
            picgen::Canvas canvas = picgen::paint(picture, font.get());
            if (!picture.sheet.empty()) {
                sheets[picture.sheet].push_back({picture.path, std::move(canvas)});
                continue;
            }
            std::string path = (std::filesystem::path(outputDir) / picture.path).string();
            if (!tools::writePng(path, canvas.width, canvas.height, canvas.rgba, error)) {
                std::fprintf(stderr, "picgen: %s:%d: %s\n", recipePath.c_str(), picture.sourceLine, error.c_str());
                allGood = false;
            }
        }
    }
    if (!listOnly && !writeSheets(outputDir, sheets)) allGood = false;
    return allGood ? 0 : 1;
}
