/*
 * Builds resource paths by string work alone: numbered files go through one printf-style helper,
 * named ones are joined to a fixed folder. Nothing here opens a file or checks that it exists, so
 * a wrong number still yields a well-formed path.
 */
#include "voiceclock/RoraziAssets.hpp"

#include <cstdio>

namespace {
template <typename... Numbers>
std::string formatted(const char* format, Numbers... numbers)
{
    // The longest result is a mouth path, 34 characters for ids within their padding and 44 with
    // two full-width ints, so 96 bytes hold it. snprintf would cut a longer one short.
    char path[96];
    std::snprintf(path, sizeof path, format, numbers...);
    return path;
}
} // namespace

std::string RoraziAssets::talkList(int characterIndex) { return formatted("crono/rorazi_talk_%02d.json", characterIndex); }
std::string RoraziAssets::figure(int waistUpId) { return formatted("crono/wu/wu_%08d.pg", waistUpId); }

std::string RoraziAssets::figureEye(int waistUpId, int picture)
{
    // Zero padding is part of the name: id 12, picture 3 gives "crono/wu/eye/wu_00000012_0003.pg".
    return formatted("crono/wu/eye/wu_%08d_%04d.pg", waistUpId, picture);
}

std::string RoraziAssets::figureMouth(int waistUpId, int picture)
{
    return formatted("crono/wu/mouth/wu_%08d_%04d.pg", waistUpId, picture);
}

std::string RoraziAssets::voice(const std::string& fileName) { return "sound/voice/rorazi/" + fileName; }

bool RoraziAssets::isPlainFileName(const std::string& fileName)
{
    // Both slash kinds are refused, while dots inside a name pass: "a..b" is accepted, ".." is
    // not.
    return !fileName.empty() && fileName != "." && fileName != ".." && fileName.find('/') == std::string::npos &&
           fileName.find('\\') == std::string::npos;
}

std::string RoraziAssets::background(const std::string& fileName) { return "crono/bg/" + fileName; }
std::string RoraziAssets::galleryList() { return "crono/gallery/rorazi_gallary_list.json"; }
std::string RoraziAssets::galleryPicture(const std::string& fileName) { return "crono/gallery/" + fileName; }
std::string RoraziAssets::galleryThumbnail(const std::string& fileName) { return "crono/gallery/thumbnail/" + fileName; }
std::string RoraziAssets::riseEffect(int picture) { return formatted("crono/frame/eni_up_%02d.pg", picture); }
std::string RoraziAssets::fallEffect(int picture) { return formatted("crono/frame/eni_down_%02d.pg", picture); }
