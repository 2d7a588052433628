// PackTables: the few tables of a built content pack that the story tools read without a running
// game: the subevent list, the definitions, the glossary and ruby words, the heroine's initial
// name, the background and effect rows, the stories and the help rows. Formats as the game reads
// them: a list file is root → rows → fields (element name, text); the definitions are root → kind
// → entries of <fix> and <string>.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class PackTables {
public:
    struct SubEventRow {
        std::string name;     // 名前
        std::string fileName; // ファイル名 → "story/%s.tg"
        int line = 0;         // where the row stands in other/eventlist.tg
    };
    using Row = std::map<std::string, std::string>;

    // Reads what exists under `packDir`; each file that is missing or does not parse adds a line
    // to problems() and leaves its table empty.
    bool load(const std::string& packDir);
    const std::vector<std::string>& problems() const { return m_problems; }

    const std::string& packDir() const { return m_packDir; }
    const std::vector<SubEventRow>& subEvents() const { return m_subEvents; }
    const SubEventRow* findSubEvent(const std::string& name) const;

    // The 変換文字列 of a definition: only in the kind its prefix names, or in every kind when
    // no prefix matches (as the store looks them up).
    std::optional<std::string> findDefinition(const std::string& name) const;
    bool hasDefinitionAnywhere(const std::string& name) const;

    // 名前 of a glossary / ruby row ("" without the field); nullopt only when the row is missing,
    // since the game inserts whatever an existing row holds, placeholders ("なし") included.
    std::optional<std::string> yougoName(int id) const { return nameOf(m_yougo, id); }
    std::optional<std::string> rubyName(int id) const { return nameOf(m_ruby, id); }
    std::optional<std::string> yougoReading(int id) const;
    std::optional<std::string> rubyReading(int id) const;
    const std::string& heroineInitialName() const { return m_heroineInitialName; }
    const Row* backgroundRow(int id) const { return rowAt(m_backgrounds, id); }
    const Row* effectRow(int id) const { return rowAt(m_effects, id); }
    // The story table (ストーリー); a pack without it has none to check against.
    bool hasStories() const { return m_hasStories; }
    const Row* storyRow(int id) const { return rowAt(m_stories, id); }
    const std::vector<Row>& yougoRows() const { return m_yougo; }
    // The help table (ヘルプ); a pack of scripts alone may leave it out, and has no help list then.
    bool hasHelp() const { return m_hasHelp; }
    const std::vector<Row>& helpRows() const { return m_help; }
    // The entries (定義 → 変換文字列) of one kind of definition; empty when the kind is not there.
    const std::map<std::string, std::string>& definitionsOfKind(const std::string& kind) const;

    // Reads a list file (root → rows → fields); nullopt when it cannot be read or parsed.
    static std::optional<std::vector<Row>> readList(const std::string& path, std::string* error = nullptr);

private:
    static std::optional<std::string> nameOf(const std::vector<Row>& rows, int id);
    static const Row* rowAt(const std::vector<Row>& rows, int id);
    std::vector<Row> loadList(const std::string& relativePath);
    void loadDefinitions();

    std::string m_packDir;
    std::vector<std::string> m_problems;
    std::vector<SubEventRow> m_subEvents;
    // kind → (定義 → 変換文字列), kinds in file order.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> m_definitions;
    std::vector<Row> m_yougo;
    std::vector<Row> m_ruby;
    std::vector<Row> m_backgrounds;
    std::vector<Row> m_effects;
    std::vector<Row> m_stories;
    bool m_hasStories = false;
    std::vector<Row> m_help;
    bool m_hasHelp = false;
    std::string m_heroineInitialName = "さやね";
};
