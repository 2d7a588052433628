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
// Shapes are drawn in the order given, after the fill and before the border and caption.
// Per-frame values: in any field, A..B steps evenly from A (first frame) to B (last frame), and
// A|B|C takes one choice per frame, cycling: ellipse=60,40,14,1|6|12|14,#000 opens an eye.
// COLOR is #rgb, #rgba, #rrggbb, #rrggbbaa, white, black or none.
//
// A bad line is reported as FILE:LINE and skipped; the run then ends with status 1 so the build
// shows it, after writing every good picture. --list prints the paths a recipe makes.
#include "Painter.hpp"
#include "Recipe.hpp"

#include "../common/FontFace.hpp"
#include "../common/PngWriter.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
void usage() { std::fprintf(stderr, "usage: mirav-picgen --output-dir DIR [--font FONT] [--list] RECIPE...\n"); }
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
                std::printf("%s\n", picture.path.c_str());
                continue;
            }
            picgen::Canvas canvas = picgen::paint(picture, font.get());
            std::string path = (std::filesystem::path(outputDir) / picture.path).string();
            if (!tools::writePng(path, canvas.width, canvas.height, canvas.rgba, error)) {
                std::fprintf(stderr, "picgen: %s:%d: %s\n", recipePath.c_str(), picture.sourceLine, error.c_str());
                allGood = false;
            }
        }
    }
    return allGood ? 0 : 1;
}
