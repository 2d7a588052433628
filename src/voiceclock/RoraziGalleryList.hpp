// RoraziGalleryList: the gallery's picture list, a JSON array of {"charaId": character index,
// "fileName": a plain file name}. An entry that is not such an object, names no character 0 to 6
// or has a file name with a folder in it is skipped and said in `problems`; the rest are kept in
// file order. The game shows the kept entries; the script lint reports the problems.
#pragma once

#include <string>
#include <vector>

struct RoraziGalleryEntry {
    int characterIndex = 0;
    std::string fileName;
};

struct RoraziGalleryList {
    std::vector<RoraziGalleryEntry> entries;
    std::vector<std::string> problems;   // "entry N: why, skipped"; the whole file's fault when not a list

    // `text` is the file's contents.
    static RoraziGalleryList parse(const std::string& text);
};
