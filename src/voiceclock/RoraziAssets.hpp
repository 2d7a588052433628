// RoraziAssets: where the voice clock's packaged files live. The game opens these paths and the
// script lint checks the same ones for every talk entry, so the file the lint looks for is the
// file the talk screen will open.
#pragma once

#include <string>

struct RoraziAssets {
    // A figure has three eye pictures (open, half, closed) and five mouth pictures.
    static constexpr int kEyePictures = 3;
    static constexpr int kMouthPictures = 5;
    static constexpr int kEffectPictures = 15;

    // "crono/rorazi_talk_%02d.json" by character index.
    static std::string talkList(int characterIndex);
    // A figure "crono/wu/wu_%08d.pg", its eyes "crono/wu/eye/wu_%08d_%04d.pg" and mouth
    // "crono/wu/mouth/wu_%08d_%04d.pg", by waist-up id and picture number.
    static std::string figure(int waistUpId);
    static std::string figureEye(int waistUpId, int picture);
    static std::string figureMouth(int waistUpId, int picture);
    // A talk entry's voice: "sound/voice/rorazi/" + its "fileName", which must be a plain file
    // name (no folder, nothing that climbs out).
    static std::string voice(const std::string& fileName);
    static bool isPlainFileName(const std::string& fileName);
    // A talk screen background "crono/bg/" + the character's file name.
    static std::string background(const std::string& fileName);
    // The gallery's list "crono/gallery/rorazi_gallary_list.json", and an entry's full picture
    // "crono/gallery/" + its "fileName" and thumbnail "crono/gallery/thumbnail/" + its "fileName".
    static std::string galleryList();
    static std::string galleryPicture(const std::string& fileName);
    static std::string galleryThumbnail(const std::string& fileName);
    // The visit effects' pictures 1 to 15.
    static std::string riseEffect(int picture);
    static std::string fallEffect(int picture);
};
