/*
 * Loads a pack's XML tables into memory and answers lookups by row position or by name. load()
 * must run first; it sends the list files through loadList and the definitions, which have another
 * shape, through loadDefinitions. Both record failures in m_problems and let loading go on, so one
 * run reports every table that failed. The lookups return pointers or references into the stored
 * tables, or copies of their text.
 */
#include "PackTables.hpp"

#include "engine/resources/FileUtils.hpp"
#include "story/script/EventUtil.hpp"
#include "story/script/StringUtil.hpp"

#include <tinyxml2.h>

namespace {

std::string textOf(const tinyxml2::XMLElement* element)
{
    // GetText returns null for an element without text, and a missing element is accepted too, so
    // callers can pass FirstChildElement results unchecked.
    const char* text = element ? element->GetText() : nullptr;
    return text ? text : "";
}

} // namespace

std::optional<std::vector<PackTables::Row>> PackTables::readList(const std::string& path, std::string* error)
{
    std::optional<std::string> text = engine::FileUtils::shared().readText(path);
    if (!text) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
        if (error) *error = path + ":" + std::to_string(document.ErrorLineNum()) + ": " + document.ErrorName();
        return std::nullopt;
    }
    std::vector<Row> rows;
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    for (const tinyxml2::XMLElement* row = root ? root->FirstChildElement() : nullptr; row;
         row = row->NextSiblingElement()) {
        Row fields;
        for (const tinyxml2::XMLElement* field = row->FirstChildElement(); field; field = field->NextSiblingElement())
            fields[field->Name()] = textOf(field);
        // The source line travels with the fields as an extra entry. No XML element name can start
        // with '@', so it cannot collide with a real field.
        fields["@line"] = std::to_string(row->GetLineNum());
        rows.push_back(std::move(fields));
    }
    return rows;
}

std::vector<PackTables::Row> PackTables::loadList(const std::string& relativePath)
{
    std::string error;
    std::optional<std::vector<Row>> rows = readList(m_packDir + "/" + relativePath, &error);
    if (!rows) {
        m_problems.push_back(error);
        return {};
    }
    return std::move(*rows);
}

bool PackTables::load(const std::string& packDir)
{
    m_packDir = packDir;
    m_problems.clear();
    // Row is a map, so operator[] yields "" for a field the row lacks, and an incomplete row still
    // takes its place in the list.
    for (Row& row : loadList("other/eventlist.tg"))
        m_subEvents.push_back({row["名前"], row["ファイル名"], StringUtil::intValue(row["@line"])});
    loadDefinitions();
    m_yougo = loadList("other/yougodata.tg");
    m_ruby = loadList("other/rubydata.tg");
    m_backgrounds = loadList("other/talkbackgrounddata.tg");
    m_effects = loadList("other/effectdata.tg");
    // Only the story lint reads the stories; a pack of scripts alone may leave them out.
    m_hasStories = engine::FileUtils::shared().isFileExist(m_packDir + "/other/storydata.tg");
    if (m_hasStories) m_stories = loadList("other/storydata.tg");
    m_hasHelp = engine::FileUtils::shared().isFileExist(m_packDir + "/other/helpdata.tg");
    if (m_hasHelp) m_help = loadList("other/helpdata.tg");
    std::vector<Row> heroine = loadList("other/heroinedata.tg");
    // The name comes from the first row only. With no row, or an empty field, the default set in
    // the header stays.
    if (!heroine.empty() && !heroine.front()["初期名"].empty()) m_heroineInitialName = heroine.front()["初期名"];
    return m_problems.empty();
}

void PackTables::loadDefinitions()
{
    const std::string path = m_packDir + "/other/dinedata.tg";
    std::optional<std::string> text = engine::FileUtils::shared().readText(path);
    if (!text) {
        m_problems.push_back("cannot read " + path);
        return;
    }
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
        m_problems.push_back(path + ":" + std::to_string(document.ErrorLineNum()) + ": " + document.ErrorName());
        return;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    for (const tinyxml2::XMLElement* kind = root ? root->FirstChildElement() : nullptr; kind;
         kind = kind->NextSiblingElement()) {
        // emplace does not overwrite, so when a name repeats within one kind its first meaning is
        // kept. An entry without <fix> is stored under "".
        std::map<std::string, std::string> entries;
        for (const tinyxml2::XMLElement* entry = kind->FirstChildElement(); entry; entry = entry->NextSiblingElement())
            entries.emplace(textOf(entry->FirstChildElement("fix")), textOf(entry->FirstChildElement("string")));
        m_definitions.emplace_back(kind->Name(), std::move(entries));
    }
}

const PackTables::SubEventRow* PackTables::findSubEvent(const std::string& name) const
{
    for (const SubEventRow& row : m_subEvents) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

std::optional<std::string> PackTables::findDefinition(const std::string& name) const
{
    // An empty kind means that no prefix matched; the loop then tries the kinds in file order and
    // the first hit wins.
    std::string_view kind = EventUtil::getDefinitionToKind(name);
    for (const auto& [kindName, entries] : m_definitions) {
        if (!kind.empty() && kindName != kind) continue;
        if (auto found = entries.find(name); found != entries.end()) return found->second;
    }
    return std::nullopt;
}

const std::map<std::string, std::string>& PackTables::definitionsOfKind(const std::string& kind) const
{
    // The function returns a reference, so an unknown kind needs an empty map that outlives the
    // call.
    static const std::map<std::string, std::string> none;
    for (const auto& [kindName, entries] : m_definitions)
        if (kindName == kind) return entries;
    return none;
}

bool PackTables::hasDefinitionAnywhere(const std::string& name) const
{
    for (const auto& [kindName, entries] : m_definitions) {
        if (entries.count(name)) return true;
    }
    return false;
}

std::optional<std::string> PackTables::nameOf(const std::vector<Row>& rows, int id)
{
    const Row* row = rowAt(rows, id);
    if (!row) return std::nullopt;
    auto found = row->find("名前");
    return found == row->end() ? std::string() : found->second;
}

std::optional<std::string> PackTables::yougoReading(int id) const
{
    // Unlike nameOf, this gives nullopt for a missing field as well as for a missing row. An
    // element that is present but empty still gives "".
    const Row* row = rowAt(m_yougo, id);
    if (!row || !row->count("読み方")) return std::nullopt;
    return row->at("読み方");
}

std::optional<std::string> PackTables::rubyReading(int id) const
{
    const Row* row = rowAt(m_ruby, id);
    if (!row || !row->count("読み方")) return std::nullopt;
    return row->at("読み方");
}

const PackTables::Row* PackTables::rowAt(const std::vector<Row>& rows, int id)
{
    // An id is the zero-based position of a row in its file, not a field in it. With 10 rows, 0 to
    // 9 are valid, and -1 or 10 gives null. The negative test has to precede the cast, which would
    // turn -1 into a huge index.
    if (id < 0 || static_cast<size_t>(id) >= rows.size()) return nullptr;
    return &rows[static_cast<size_t>(id)];
}
