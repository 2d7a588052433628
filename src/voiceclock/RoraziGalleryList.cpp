/*
 * Turns the JSON text into gallery entries, checking each one on its own so that a bad entry costs
 * only itself. Faults become lines in `problems` rather than exceptions, and an empty array yields
 * neither entries nor problems.
 */
#include "voiceclock/RoraziGalleryList.hpp"

#include "voiceclock/RoraziAssets.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <nlohmann/json.hpp>

RoraziGalleryList RoraziGalleryList::parse(const std::string& text)
{
    RoraziGalleryList list;
    // The last argument switches exceptions off: text that does not parse comes back as a
    // discarded value, tested next.
    const nlohmann::json array = nlohmann::json::parse(text, nullptr, false);
    if (array.is_discarded() || !array.is_array()) {
        list.problems.push_back(array.is_discarded() ? "not JSON" : "not a JSON array");
        return list;
    }
    for (std::size_t n = 0; n < array.size(); ++n) {
        const nlohmann::json& item = array[n];
        // Entry numbers in the messages count from 0, as the array does.
        auto skip = [&](const std::string& why) {
            list.problems.push_back("entry " + std::to_string(n) + ": " + why + ", skipped");
        };
        if (!item.is_object()) {
            skip("not an object");
            continue;
        }
        const auto id = item.find("charaId");
        const auto name = item.find("fileName");
        if (id == item.end() || !id->is_number_integer()) {
            skip("\"charaId\" is not an integer");
            continue;
        }
        if (name == item.end() || !name->is_string()) {
            skip("\"fileName\" is not a string");
            continue;
        }
        // The range is checked on the wide value before it is narrowed, so that 4294967296 is
        // refused instead of possibly wrapping to 0.
        const long long character = id->get<long long>();
        if (character < 0 || character >= RoraziUtils::kCharacterCount) {
            skip("\"charaId\" " + std::to_string(character) + " is no character 0 to 6");
            continue;
        }
        const std::string fileName = name->get<std::string>();
        if (!RoraziAssets::isPlainFileName(fileName)) {
            skip("\"fileName\" \"" + fileName + "\" is not a plain file name");
            continue;
        }
        list.entries.push_back({static_cast<int>(character), fileName});
    }
    return list;
}
