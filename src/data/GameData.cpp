/*
 * Turns XML texts into the in-memory store that the rest of the game queries. Each load reads a
 * text through readAssetText() and parses it with parseDocument(), which gives null on any
 * failure, so the loaders have a single case to handle. List files become arrays of dictionaries
 * handed back to the caller, and definitions are copied into a category and two lookup maps.
 * Read-mark and voice files stay parsed and are walked again on each lookup, so their documents
 * must outlive the load. Loading definitions or a mark document replaces what was there, even when
 * the new read fails.
 */
#include "data/GameData.hpp"

#include "app/bridge/NativeLauncher.hpp"
#include "engine/base/Log.hpp"

#include <cstring>
#include <tinyxml2.h>

using engine::Value;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

namespace {
// The text directly under an element (several runs when comments or CDATA split it).
void appendText(const XMLElement* element, std::string& out)
{
    for (const XMLNode* child = element->FirstChild(); child; child = child->NextSibling())
        if (const tinyxml2::XMLText* run = child->ToText()) out += run->Value();
}

std::string textOf(const XMLElement* element)
{
    std::string text;
    appendText(element, text);
    return text;
}

// Gives the same answer as comparing textOf(), but builds a string only when the content is not a
// single text run. An element without children equals the empty text.
bool textEquals(const XMLElement* element, std::string_view expected)
{
    const XMLNode* first = element->FirstChild();
    if (!first) return expected.empty();
    if (!first->NextSibling() && first->ToText()) return expected == first->Value();  // the usual case, no copy
    return textOf(element) == expected;
}

// The index of a numbered field ("パーティクル3" of base "パーティクル" gives 3): plain decimal
// without leading zeros, below `count`; -1 for any other name.
int foldedIndex(const char* name, const char* base, std::size_t baseLength, int count)
{
    if (std::strncmp(name, base, baseLength) != 0) return -1;
    const char* digits = name + baseLength;
    // The rest of the name must start with a digit, and a 0 may only stand alone: 0 is accepted,
    // 05 is not. A name that is just the base has no digit and gives -1.
    if (*digits < '0' || *digits > '9' || (digits[0] == '0' && digits[1] != '\0')) return -1;
    int index = 0;
    for (const char* c = digits; *c; ++c) {
        // Stopping as soon as the index reaches the count keeps a long run of digits from
        // overflowing the int. With a count of 15, 14 goes 1, 14 and is accepted; 150 goes 1, 15
        // and is refused at its third digit.
        if (*c < '0' || *c > '9' || index >= count) return -1;
        index = index * 10 + (*c - '0');
    }
    return index < count ? index : -1;
}

// Documents are parsed the same way everywhere: entities on, whitespace kept as written.
std::unique_ptr<XMLDocument> parseDocument(const std::optional<std::string>& text)
{
    // Whitespace is kept, so spaces and line breaks inside an element are part of its text and
    // count in the exact comparisons made by the lookups.
    auto document = std::make_unique<XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    // A document without a root element counts as a failure too, which lets the callers use
    // RootElement() without a null check.
    if (!text || document->Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS || !document->RootElement())
        return nullptr;
    return document;
}
} // namespace

engine::RefPtr<GameData> GameData::create() { return engine::makeRef<GameData>(); }

GameData::GameData() = default;
// Defined here and not in the header, where XMLDocument is only declared: destroying the
// unique_ptr members needs the complete type.
GameData::~GameData() = default;

bool GameData::init() { return true; }

// Pointers obtained earlier from findDefinition() are invalid after this. The emptied document
// slots make later mark lookups answer as if nothing had been found.
void GameData::clear()
{
    m_coreData = Value::makeDictionary();
    m_definitionsByKind.clear();
    m_definitionsAnyKind.clear();
    m_readmarks.reset();
    for (auto& document : m_voiceDocuments) document.reset();
}

std::optional<std::string> GameData::readAssetText(const std::string& path)
{
    // Packaged texts belong to the host, which may keep them encoded.
    return NativeLauncher::decryptString(path);
}

std::optional<Value> GameData::readXmlList(const std::string& path) { return readXmlList(path, {}); }

std::optional<Value> GameData::readXmlList(const std::string& path, std::span<const FoldedField> folds)
{
    auto document = parseDocument(readAssetText(path));
    if (!document) {
        engine::log("xml read error!! : %s", path.c_str());
        return std::nullopt;
    }
    std::vector<std::size_t> baseLengths;
    for (const FoldedField& fold : folds) baseLengths.push_back(std::strlen(fold.base));

    Value table = Value::makeArray();
    Value::Array& rows = *table.mutableArray();
    // One working array per fold, reused for each row: filled with empty texts at the start of the
    // row and moved into its fields at the end. The refill is what makes the moved-from values
    // usable again.
    std::vector<Value> arrays(folds.size());
    for (const XMLElement* rowElement = document->RootElement()->FirstChildElement(); rowElement;
         rowElement = rowElement->NextSiblingElement()) {
        for (std::size_t f = 0; f < folds.size(); ++f)
            arrays[f] = Value::filledArray(static_cast<std::size_t>(folds[f].count), Value(""));
        Value row = Value::makeDictionary();
        Value::Dictionary& fields = *row.mutableDictionary();
        for (const XMLElement* field = rowElement->FirstChildElement(); field; field = field->NextSiblingElement()) {
            const char* name = field->Name();
            int slot = -1;
            std::size_t fold = 0;
            // The first fold that accepts the name wins, and the loop leaves its position in fold.
            // A number outside the range is not folded: with a count of 15, パーティクル15 stays an
            // ordinary field under its full name.
            for (; fold < folds.size(); ++fold) {
                slot = foldedIndex(name, folds[fold].base, baseLengths[fold], folds[fold].count);
                if (slot >= 0) break;
            }
            if (slot >= 0) *arrays[fold].atOrNull(static_cast<std::size_t>(slot)) = Value(textOf(field));
            else fields.insert_or_assign(std::string(name), Value(textOf(field)));  // a repeated field: the last wins
        }
        // Done after the fields have been read, so the array replaces an ordinary field whose name
        // is exactly the base.
        for (std::size_t f = 0; f < folds.size(); ++f) fields.insert_or_assign(folds[f].base, std::move(arrays[f]));
        rows.push_back(std::move(row));
    }
    return table;
}

// The old definitions are dropped before the read, so a failure leaves none, and the new category
// is set only once the whole file has been walked.
bool GameData::loadDefinitions(const std::string& path)
{
    m_definitionsByKind.clear();
    m_definitionsAnyKind.clear();
    m_coreData.erase("イベント定義");
    auto document = parseDocument(readAssetText(path));
    if (!document) {
        engine::log("xml define read error!!");
        return false;
    }
    Value definitions = Value::makeDictionary();
    for (const XMLElement* kindElement = document->RootElement()->FirstChildElement(); kindElement;
         kindElement = kindElement->NextSiblingElement()) {
        std::string kind = kindElement->Name();
        // A kind that appears again further down the file adds to the same array. The pointer is
        // looked up anew after the insertion and stays usable below, since definitions gains no
        // other kind while the entries are read.
        Value* entries = definitions.find(kind);
        if (!entries) {
            definitions.set(kind, Value::makeArray());
            entries = definitions.find(kind);
        }
        auto& byName = m_definitionsByKind[kind];
        for (const XMLElement* entryElement = kindElement->FirstChildElement(); entryElement;
             entryElement = entryElement->NextSiblingElement()) {
            const XMLElement* fix = entryElement->FirstChildElement("fix");
            const XMLElement* meaning = entryElement->FirstChildElement("string");
            // An entry lacking either element is still kept, with an empty text in its place.
            std::string name = fix ? textOf(fix) : std::string();
            std::string value = meaning ? textOf(meaning) : std::string();
            Value entry = Value::makeDictionary();
            entry.set("定義", Value(name));
            entry.set("変換文字列", Value(value));
            entries->push(std::move(entry));
            byName.emplace(name, value);             // keeps the first of a repeated name
            // Example: kind K1 defines A as 1, then K2 defines A as 2. Asking for A in K2 gives 2,
            // and asking with an empty kind gives 1. If K1 repeats A as 3, the category lists both
            // entries but the lookups still give 1.
            m_definitionsAnyKind.emplace(name, value);
        }
    }
    m_coreData.set("イベント定義", std::move(definitions));
    return true;
}

// The pointer leads into the maps, so it holds only until the next loadDefinitions() or clear();
// copy the text to keep it longer. An unknown kind gives null and does not fall back to the other
// kinds.
const std::string* GameData::findDefinition(std::string_view name, std::string_view kind) const
{
    if (kind.empty()) {
        auto found = m_definitionsAnyKind.find(name);
        return found == m_definitionsAnyKind.end() ? nullptr : &found->second;
    }
    auto entries = m_definitionsByKind.find(kind);
    if (entries == m_definitionsByKind.end()) return nullptr;
    auto found = entries->second.find(name);
    return found == entries->second.end() ? nullptr : &found->second;
}

bool GameData::loadReadmarks(const std::string& path)
{
    m_readmarks = parseDocument(readAssetText(path));
    if (!m_readmarks) engine::log("xml readmark read error!!");
    return m_readmarks != nullptr;
}

bool GameData::loadVoiceDocument(int speaker, const std::string& path)
{
    // An id outside 0 to 79 returns false before anything is read or logged, so a bad id leaves
    // the loaded documents as they were.
    if (speaker < 0 || speaker >= kVoiceDocumentCount) return false;
    auto& slot = m_voiceDocuments[static_cast<std::size_t>(speaker)];
    slot = parseDocument(readAssetText(path));
    if (!slot) engine::log("xml voice read error!! %s", path.c_str());
    return slot != nullptr;
}

// Shared by the read-mark and voice lookups. The two empty answers differ: nullopt means no
// document, event or text matched, while an empty string means the text was found but its entry
// has no num. The root must be named root here, a check the list and definition readers do not
// make.
std::optional<std::string> GameData::findInMarkDocument(const XMLDocument* document, std::string_view eventName,
                                                        std::string_view text)
{
    if (!document) return std::nullopt;
    const XMLElement* root = document->RootElement();
    if (!root || std::strcmp(root->Name(), "root") != 0) return std::nullopt;
    for (const XMLElement* event = root->FirstChildElement(); event; event = event->NextSiblingElement()) {
        if (eventName != event->Name()) continue;
        for (const XMLElement* data = event->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
            const XMLElement* key = data->FirstChildElement("text");
            // Entries without a text element are skipped. The comparison is exact, and the first
            // match in file order ends the search.
            if (!key || !textEquals(key, text)) continue;
            const XMLElement* number = data->FirstChildElement("num");
            return number ? textOf(number) : std::string();
        }
        return std::nullopt;  // only the first element of that name is searched
    }
    return std::nullopt;
}

std::optional<std::string> GameData::findReadmark(std::string_view eventName, std::string_view text) const
{
    return findInMarkDocument(m_readmarks.get(), eventName, text);
}

// The reverse of findReadmark(): from a number to its texts, in file order and with repeats kept.
// An empty list covers both a missing document and a number without entries.
std::vector<std::string> GameData::findReadmarkKeys(std::string_view eventName, std::string_view number) const
{
    std::vector<std::string> keys;
    const XMLElement* root = m_readmarks ? m_readmarks->RootElement() : nullptr;
    if (!root || std::strcmp(root->Name(), "root") != 0) return keys;
    for (const XMLElement* event = root->FirstChildElement(); event; event = event->NextSiblingElement()) {
        if (eventName != event->Name()) continue;
        for (const XMLElement* data = event->FirstChildElement("data"); data; data = data->NextSiblingElement("data")) {
            const XMLElement* key = data->FirstChildElement("text");
            const XMLElement* num = data->FirstChildElement("num");
            // Numbers are compared as text, so 7 and 07 are different. An entry needs both
            // elements to count.
            if (key && num && textEquals(num, number)) keys.push_back(textOf(key));
        }
        break;   // only the first element of that name is searched
    }
    return keys;
}

std::optional<std::string> GameData::findVoicemark(std::string_view eventName, std::string_view text, int speaker) const
{
    // The range check must come before the array access. A speaker in range whose document was not
    // loaded has a null slot, which findInMarkDocument() answers with nullopt.
    if (speaker < 0 || speaker >= kVoiceDocumentCount) return std::nullopt;
    return findInMarkDocument(m_voiceDocuments[static_cast<std::size_t>(speaker)].get(), eventName, text);
}
