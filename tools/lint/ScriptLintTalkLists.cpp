// ScriptLint: the voice clock's talk lists "crono/rorazi_talk_%02d.json". Each entry's voice
// "sound/voice/rorazi/<fileName>" and its figure with three eye and five mouth pictures must be in
// the pack, under the paths the talk screen opens; a fileName must be a plain file name. A pack
// without any talk list has no voice clock, and nothing is reported.
// The gallery list "crono/gallery/rorazi_gallary_list.json": every entry must name a character 0
// to 6 and a plain file name whose picture and thumbnail are in the pack.
#include "ScriptLint.hpp"

#include "engine/resources/FileUtils.hpp"
#include "voiceclock/JsonList.hpp"
#include "voiceclock/RoraziAssets.hpp"
#include "voiceclock/RoraziGalleryList.hpp"
#include "voiceclock/RoraziTalkEntry.hpp"
#include "voiceclock/RoraziUtils.hpp"

void ScriptLint::lintTalkLists()
{
    const std::string listKind = "crono/rorazi_talk_";
    if (!hasAssetKind(listKind)) return;
    auto require = [&](const std::string& path, const std::string& kind, const std::string& list) {
        if (m_checkedTalkAssets.insert(path).second) requireAsset(path, kind, list, 0);
    };
    for (int character = 0; character < RoraziUtils::kCharacterCount; ++character) {
        const std::string listPath = RoraziAssets::talkList(character);
        std::optional<std::string> text = engine::FileUtils::shared().readText(m_tables.packDir() + "/" + listPath);
        if (!text) {
            add(listPath, 0, Severity::Error, "missing: " + RoraziUtils::getCharacterName(character) + " has no voices");
            continue;
        }
        const JsonList list = JsonList::parse(*text, listPath);
        if (list.empty()) {
            add(listPath, 0, Severity::Error,
                "is not a JSON list of talk entries, or is empty: the talk screen has nothing to say");
            continue;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const RoraziTalkEntry entry = RoraziTalkEntry::fromList(list, i);
            const std::string which = "entry " + std::to_string(i) + " (id " + std::to_string(entry.id) + ")";
            if (!RoraziAssets::isPlainFileName(entry.fileName))
                add(listPath, 0, Severity::Error,
                    which + ": fileName \"" + entry.fileName + "\" is not a plain file name");
            else
                require(RoraziAssets::voice(entry.fileName), "sound/voice/rorazi/", listPath);
            const int figure = RoraziUtils::getWaistUpId(entry.wuId);
            if (figure <= 0) {
                add(listPath, 0, Severity::Error, which + ": wu_id \"" + entry.wuId + "\" names no figure");
                continue;
            }
            require(RoraziAssets::figure(figure), "crono/wu/wu_", listPath);
            for (int picture = 0; picture < RoraziAssets::kEyePictures; ++picture)
                require(RoraziAssets::figureEye(figure, picture), "crono/wu/eye/wu_", listPath);
            for (int picture = 0; picture < RoraziAssets::kMouthPictures; ++picture)
                require(RoraziAssets::figureMouth(figure, picture), "crono/wu/mouth/wu_", listPath);
        }
    }
}

void ScriptLint::lintGalleryList()
{
    const std::string listPath = RoraziAssets::galleryList();
    std::optional<std::string> text = engine::FileUtils::shared().readText(m_tables.packDir() + "/" + listPath);
    if (!text) {
        if (hasAssetKind("crono/rorazi_talk_"))
            add(listPath, 0, Severity::Warning, "missing: the voice clock gallery shows no pictures");
        return;
    }
    const RoraziGalleryList list = RoraziGalleryList::parse(*text);
    for (const std::string& problem : list.problems) add(listPath, 0, Severity::Error, problem);
    for (const RoraziGalleryEntry& entry : list.entries) {
        requireAsset(RoraziAssets::galleryPicture(entry.fileName), "crono/gallery/", listPath, 0);
        requireAsset(RoraziAssets::galleryThumbnail(entry.fileName), "crono/gallery/thumbnail/", listPath, 0);
    }
}
