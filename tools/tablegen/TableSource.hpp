// TableSource: the compact text a writer edits for one packaged table, and the XML the game reads.
// Only rows that carry content are written; the rest are padded from the `default` block up to
// the exact count the game checks. Format (one statement per line, '#' starts a comment line):
//   table | definitions        what the file makes (first statement)
//   count N                    table: the exact row count (without it: as many rows as written)
//   root NAME / row-element NAME   element names (default "table" and "row"; "root" for definitions)
//   default                    fields every row starts with
//   row N | rows A-B           a row (or a range) whose fields override the defaults
//   kind NAME                  definitions: the kind the following entries belong to
//   FIELD = VALUE              a field (table) or an entry "name = meaning" (definitions)
//   fill FILE KEY FIELD...     table: FIELD... of every row whose KEY equals a line's first column
//                              come from that line's next columns. FILE is a tab-separated file the
//                              build writes (found under mirav-tablegen --build-dir), so the table
//                              takes its numbers and cannot drift from them; filled values win
//                              over the ones written here, and a line no row matches is an error.
// In values "{i}" is the row index and "{i:03}" the same zero-padded; the tool escapes < > &.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class TableSource {
public:
    struct Error {
        int line = 0;
        std::string message;
    };

    // Parses a source text; on failure returns nullopt and fills `error`.
    static std::optional<TableSource> parse(const std::string& text, Error& error);
    // The packaged document (UTF-8 XML, no whitespace inside fields).
    std::string toXml() const;

    struct Fill {
        int line = 0;                 // of the statement in the source
        std::string file;             // relative to the build directory
        std::string key;
        std::vector<std::string> fields;
    };
    const std::vector<Fill>& fills() const { return m_fills; }
    // Applies one fill from the text of its file; `error.line` is then a line of that file.
    bool applyFill(const Fill& fill, const std::string& text, Error& error);

    bool isDefinitions() const { return m_isDefinitions; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }

private:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    struct Kind {
        std::string name;
        Fields entries;
    };

    bool m_isDefinitions = false;
    std::string m_root = "table";
    std::string m_rowElement = "row";
    std::vector<Fields> m_rows;     // tables: every row, padded, templates expanded
    std::vector<Kind> m_kinds;      // definitions, in file order
    std::vector<Fill> m_fills;
};
