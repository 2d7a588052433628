// GameData: the variable store. `coreData` maps a category name to a dictionary (field -> value)
// or to an array of dictionaries; leaves are text. It also keeps the definitions (named constants)
// and the read-mark and voice documents, which stay parsed XML and are searched on lookup.
// Packaged texts are read through readAssetText() so the host's decoding applies to all of them.
// Definitions are indexed when loaded: the category "イベント定義" is a read-only copy for scripts.
#pragma once

#include "engine/base/Ref.hpp"
#include "engine/base/Value.hpp"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

class GameData : public engine::Ref {
public:
    // Speaker ids 0-79 can have a voice document.
    static constexpr int kVoiceDocumentCount = 80;

    static engine::RefPtr<GameData> create();
    GameData();
    ~GameData() override;
    bool init();

    engine::Value& coreData() { return m_coreData; }
    // The category object, or nullptr.
    engine::Value* getCategory(std::string_view name) { return m_coreData.find(name); }
    const engine::Value* getCategory(std::string_view name) const { return m_coreData.find(name); }
    void setCategory(std::string_view name, engine::Value value) { m_coreData.set(name, std::move(value)); }
    void removeCategory(std::string_view name) { m_coreData.erase(name); }
    // Forgets every category, definition and document.
    void clear();

    // The plain text of a packaged asset, or nullopt (quietly; callers log in their own words).
    static std::optional<std::string> readAssetText(const std::string& path);
    // A generic list file: the root's child elements are rows, each row's child elements are its
    // fields (element name -> text, "" without text). Logs "xml read error!! : %s" and gives
    // nullopt when the file is missing or does not parse.
    static std::optional<engine::Value> readXmlList(const std::string& path);
    // Numbered fields folded into one array: "パーティクル0".."パーティクル14" become the field
    // "パーティクル", a 15-element array of their texts ("" for a missing number).
    struct FoldedField {
        const char* base;
        int count;
    };
    // The same, folding each row's numbered fields while it is read (every row gets the arrays).
    static std::optional<engine::Value> readXmlList(const std::string& path, std::span<const FoldedField> folds);

    // Definitions file: root -> one element per kind -> entries with <fix> (name) and <string>
    // (what it stands for). A failure logs "xml define read error!!" and leaves none.
    bool loadDefinitions(const std::string& path);
    // The first entry of that kind with that name; with an empty kind, every kind in file order.
    const std::string* findDefinition(std::string_view name, std::string_view kind) const;

    // Read-mark and voice documents: <root><EVENT><data><text/><num/></data>...</EVENT></root>.
    // A failed read logs its line ("xml readmark read error!!", "xml voice read error!! %s") and
    // leaves that document empty.
    bool loadReadmarks(const std::string& path);
    bool loadVoiceDocument(int speaker, const std::string& path);
    // The "num" of the first entry of `eventName` whose text equals `text`, or nullopt.
    std::optional<std::string> findReadmark(std::string_view eventName, std::string_view text) const;
    // Every key of the event whose read-mark number is `number` (a line and its name variants).
    std::vector<std::string> findReadmarkKeys(std::string_view eventName, std::string_view number) const;
    std::optional<std::string> findVoicemark(std::string_view eventName, std::string_view text, int speaker) const;

private:
    static std::optional<std::string> findInMarkDocument(const tinyxml2::XMLDocument* document,
                                                         std::string_view eventName, std::string_view text);

    engine::Value m_coreData = engine::Value::makeDictionary();

    // Definitions: per kind, the first value of each name; and across kinds, the first in file order.
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> m_definitionsByKind;
    std::map<std::string, std::string, std::less<>> m_definitionsAnyKind;

    std::unique_ptr<tinyxml2::XMLDocument> m_readmarks;
    std::array<std::unique_ptr<tinyxml2::XMLDocument>, kVoiceDocumentCount> m_voiceDocuments;
};
