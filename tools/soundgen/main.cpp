// mirav-soundgen: makes the game's sounds from recipes (the format is at the top of Recipe.hpp)
// or, for the story's voices, from the list of lines the scripts speak.
//
//   mirav-soundgen --output-dir DIR [--loops FILE] RECIPE...
//       every sound of the recipes; --loops writes "name<TAB>loop start<TAB>loop end" (sample
//       frames of the file, end 0 = the whole sound) for each sound with loop marks, where name
//       is the file name without extension ("bgm00"), as the loop table keys it
//   mirav-soundgen --output-dir DIR --voice-list TSV [--stamp FILE]
//       one voice per line of TSV ("path<TAB>speaker<TAB>event<TAB>text"); --stamp is touched
//       when all were written
#include "tools/soundgen/Recipe.hpp"
#include "tools/soundgen/Synth.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

int fail(const std::string& what)
{
    std::fprintf(stderr, "mirav-soundgen: %s\n", what.c_str());
    return 1;
}

bool write(const std::filesystem::path& outputDir, const soundgen::SoundRecipe& recipe, soundgen::Rendered& out,
           std::string& error)
{
    out = soundgen::render(recipe);
    const std::filesystem::path target = outputDir / recipe.path;
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    // Written beside the target and renamed, so a failed run never leaves half a sound.
    const std::filesystem::path temp = target.string() + ".tmp" + target.extension().string();
    if (!soundgen::writeSound(temp.string(), out, recipe.rate, error)) return false;
    std::filesystem::rename(temp, target, ec);
    if (ec) error = "cannot rename into place: " + ec.message();
    return !ec;
}

} // namespace

int main(int argc, char** argv)
{
    std::string outputDir, loopsFile, voiceList, stamp;
    std::vector<std::string> recipes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (a == "--output-dir") {
            if (!value(outputDir)) return fail("--output-dir needs a directory");
        } else if (a == "--loops") {
            if (!value(loopsFile)) return fail("--loops needs a file");
        } else if (a == "--voice-list") {
            if (!value(voiceList)) return fail("--voice-list needs a file");
        } else if (a == "--stamp") {
            if (!value(stamp)) return fail("--stamp needs a file");
        } else if (!a.empty() && a[0] == '-') {
            return fail("unknown option " + a);
        } else {
            recipes.push_back(a);
        }
    }
    if (outputDir.empty() || (recipes.empty() == voiceList.empty()))
        return fail("usage: --output-dir DIR [--loops FILE] RECIPE... | --output-dir DIR --voice-list TSV [--stamp FILE]");

    std::string error;
    soundgen::Rendered rendered;
    if (!voiceList.empty()) {
        std::ifstream in(voiceList);
        if (!in) return fail("cannot read " + voiceList);
        std::string line;
        int lineNo = 0, made = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (line.empty()) continue;
            std::vector<std::string> fields;
            std::stringstream ss(line);
            for (std::string f; std::getline(ss, f, '\t');) fields.push_back(f);
            if (fields.size() < 4 || fields[0].empty() || fields[0].front() == '/' ||
                fields[0].find("..") != std::string::npos)
                return fail(voiceList + ":" + std::to_string(lineNo) + ": expected path, speaker, event, text");
            auto recipe = soundgen::voiceRecipe(fields[0], std::atoi(fields[1].c_str()), fields[3]);
            if (!write(outputDir, recipe, rendered, error))
                return fail(voiceList + ":" + std::to_string(lineNo) + ": " + fields[0] + ": " + error);
            ++made;
        }
        if (!stamp.empty()) std::ofstream(stamp) << made << " voices\n";
        return 0;
    }

    std::string loops;
    for (const std::string& file : recipes) {
        std::ifstream in(file);
        if (!in) return fail("cannot read " + file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto parsed = soundgen::parseRecipe(text, file);
        if (!parsed.error.empty()) return fail(parsed.error);
        for (const auto& recipe : parsed.sounds) {
            if (!write(outputDir, recipe, rendered, error))
                return fail(file + ":" + std::to_string(recipe.line) + ": " + recipe.path + ": " + error);
            if (rendered.hasLoop)
                loops += std::filesystem::path(recipe.path).stem().string() + "\t" + std::to_string(rendered.loopStart) +
                         "\t" + std::to_string(rendered.loopEnd) + "\n";
        }
    }
    if (!loopsFile.empty()) {
        std::ofstream out(loopsFile);
        out << loops;
        if (!out) return fail("cannot write " + loopsFile);
    }
    return 0;
}
