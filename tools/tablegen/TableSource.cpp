/*
 * Turns a line-based table source into rows or definition kinds and writes them out as XML.
 * parse() reads the statements into blocks first and builds the rows only after the last line,
 * when the row count and all defaults are known. For tables, applyFill() then overwrites fields in
 * the finished rows, so it belongs between parse() and toXml(). Parsing stops at the first error
 * and reports its line.
 */
#include "TableSource.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace {
std::string trim(const std::string& text)
{
    // The '\r' lets sources with Windows line ends parse the same way, since getline removes only
    // the '\n'.
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

bool parseNumber(const std::string& text, int& number)
{
    // Nine digits at most keep the sum inside a 32-bit int: 999999999 fits, while ten digits might
    // not. Leading zeros are accepted, so "007" is 7. On failure `number` may hold a partial
    // value, as "12x" leaves 12.
    if (text.empty() || text.size() > 9) return false;
    number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    return true;
}

// An element name the game can read back: no blanks, markup characters or leading digit.
bool isElementName(const std::string& name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9') || name[0] == '-' || name[0] == '.') return false;
    return name.find_first_of(" \t<>&\"'/=!?;,()[]{}") == std::string::npos;
}

void appendEscaped(std::string& out, const std::string& text)
{
    // Quotes stay as they are because the text is written only between tags, never inside an
    // attribute.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out.push_back(c);
        }
    }
}

// Replaces "{i}" and "{i:0N}" by the row index; false on an unknown "{...}".
bool expand(const std::string& value, int index, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '{') {
            out.push_back(value[i]);
            continue;
        }
        std::size_t close = value.find('}', i);
        if (close == std::string::npos) return false;
        std::string inside = value.substr(i + 1, close - i - 1);
        // Width 0 prints the bare index. For "{i:03}" the text inside is "i:03", the part after
        // "i:0" is "3", and index 7 becomes "007". A width above 9 is refused, which also keeps
        // the result well within `number`.
        int width = 0;
        if (inside == "i") width = 0;
        else if (inside.rfind("i:0", 0) == 0 && parseNumber(inside.substr(3), width) && width <= 9) {}
        else return false;
        char number[24];
        std::snprintf(number, sizeof number, "%0*d", width, index);
        out += number;
        // Jumps to the closing brace, so the loop goes on with the character after it.
        i = close;
    }
    return true;
}

void setField(std::vector<std::pair<std::string, std::string>>& fields, const std::string& name, const std::string& value)
{
    // An overridden field keeps its position and a new one goes to the end. Field order in the XML
    // therefore follows the default block first, then the row's own additions.
    for (auto& field : fields) {
        if (field.first == name) {
            field.second = value;
            return;
        }
    }
    fields.emplace_back(name, value);
}
} // namespace

std::optional<TableSource> TableSource::parse(const std::string& text, Error& error)
{
    TableSource source;
    enum class Block { Header, Default, Rows, Kind } block = Block::Header;
    bool started = false;
    // -1 marks that no count was given, since "count 0" is a valid statement.
    int count = -1;
    Fields defaults;
    struct Written {
        int first, last, line;
        Fields fields;
    };
    std::vector<Written> written;
    std::map<int, int> rowLine;  // row index -> line that wrote it

    auto fail = [&](int line, std::string message) {
        error = Error{line, std::move(message)};
        return std::nullopt;
    };

    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(lines, raw)) {
        ++lineNumber;
        std::string line = trim(raw);
        // '#' counts only as the first character of the trimmed line; in "A = b # c" the value is
        // "b # c".
        if (line.empty() || line[0] == '#') continue;
        if (!started) {
            if (line != "table" && line != "definitions") return fail(lineNumber, "the file must start with 'table' or 'definitions'");
            source.m_isDefinitions = line == "definitions";
            if (source.m_isDefinitions) source.m_root = "root";
            started = true;
            continue;
        }
        std::size_t equals = line.find('=');
        // Any line with '=' is taken as a field or entry before keywords are looked at. The split
        // is at the first '=', so "A = b=c" gives the value "b=c".
        if (equals != std::string::npos) {
            std::string name = trim(line.substr(0, equals));
            std::string value = trim(line.substr(equals + 1));
            if (source.m_isDefinitions) {
                // Block::Kind is set only after a kind has been added, so this check also
                // guarantees that m_kinds.back() exists.
                if (block != Block::Kind) return fail(lineNumber, "an entry outside a 'kind' block");
                if (name.empty()) return fail(lineNumber, "an entry without a name");
                source.m_kinds.back().entries.emplace_back(name, value);
                continue;
            }
            if (!isElementName(name)) return fail(lineNumber, "'" + name + "' cannot be a field name");
            std::string probe;
            // Whether a template is valid does not depend on the index, so a trial with 0 reports
            // a bad one at its own line. The value is stored unexpanded, because one block can
            // serve many rows.
            if (!expand(value, 0, probe)) return fail(lineNumber, "unknown '{...}' in '" + value + "' (use {i} or {i:03})");
            if (block == Block::Default) setField(defaults, name, value);
            else if (block == Block::Rows) setField(written.back().fields, name, value);
            else return fail(lineNumber, "a field outside a 'default' or 'row' block");
            continue;
        }
        std::size_t space = line.find_first_of(" \t");
        std::string keyword = line.substr(0, space);
        std::string argument = space == std::string::npos ? std::string() : trim(line.substr(space));
        if (source.m_isDefinitions) {
            if (keyword == "root" && block == Block::Header && isElementName(argument)) source.m_root = argument;
            else if (keyword == "kind" && isElementName(argument)) {
                source.m_kinds.push_back(Kind{argument, {}});
                block = Block::Kind;
            } else return fail(lineNumber, "expected 'kind NAME' or 'NAME = VALUE', found '" + line + "'");
            continue;
        }
        // A fill may stand anywhere after the first statement and leaves `block` alone, so fields
        // after it still belong to the block that was open. Its words are split at blanks, so
        // neither the file nor the key can contain one.
        if (keyword == "fill") {
            Fill fill;
            fill.line = lineNumber;
            std::istringstream words(argument);
            words >> fill.file >> fill.key;
            for (std::string field; words >> field;) fill.fields.push_back(field);
            if (fill.file.empty() || fill.key.empty() || fill.fields.empty())
                return fail(lineNumber, "expected 'fill FILE KEY FIELD...', found '" + line + "'");
            for (const std::string& name : fill.fields)
                if (!isElementName(name)) return fail(lineNumber, "'" + name + "' cannot be a field name");
            source.m_fills.push_back(std::move(fill));
        } else if (keyword == "count" && block == Block::Header) {
            if (!parseNumber(argument, count)) return fail(lineNumber, "'count' needs a number");
        } else if (keyword == "root" && block == Block::Header && isElementName(argument)) {
            source.m_root = argument;
        } else if (keyword == "row-element" && block == Block::Header && isElementName(argument)) {
            source.m_rowElement = argument;
        } else if (keyword == "default" && argument.empty()) {
            block = Block::Default;
        } else if (keyword == "row" || keyword == "rows") {
            int first = 0, last = 0;
            std::size_t dash = argument.find('-');
            // A single row is handled as a range of one: the comma expression copies `first` into
            // `last` and yields true.
            bool ok = keyword == "row" ? parseNumber(argument, first) && (last = first, true)
                                       : dash != std::string::npos && parseNumber(trim(argument.substr(0, dash)), first) &&
                                             parseNumber(trim(argument.substr(dash + 1)), last) && first <= last;
            if (!ok) return fail(lineNumber, "expected 'row N' or 'rows A-B', found '" + line + "'");
            // Each index may be written once. After "rows 0-5", a "row 3" fails, and the message
            // names the line of the earlier statement.
            for (int index = first; index <= last; ++index) {
                auto [at, fresh] = rowLine.emplace(index, lineNumber);
                if (!fresh) return fail(lineNumber, "row " + std::to_string(index) + " is already written at line " +
                                                        std::to_string(at->second));
            }
            written.push_back(Written{first, last, lineNumber, {}});
            block = Block::Rows;
        } else {
            return fail(lineNumber, "unknown statement '" + line + "'");
        }
    }
    if (!started) return fail(lineNumber, "empty source");
    if (source.m_isDefinitions) return source;

    int total = count;
    // Without a count the highest written index decides: if that is 7, there are 8 rows, and gaps
    // are padded from the defaults. With "count 5" the same row 7 is an error, reported at the
    // line that wrote it.
    if (total < 0) total = rowLine.empty() ? 0 : rowLine.rbegin()->first + 1;
    if (!rowLine.empty() && rowLine.rbegin()->first >= total) {
        int index = rowLine.rbegin()->first;
        return fail(rowLine[index], "row " + std::to_string(index) + " is past the count " + std::to_string(total));
    }
    // The pointers stay valid because `written` no longer grows. Indexes are below `total` after
    // the check above, and a null entry marks a row made of defaults alone.
    std::vector<const Written*> writerOf(static_cast<std::size_t>(total), nullptr);
    for (const Written& w : written)
        for (int index = w.first; index <= w.last; ++index) writerOf[static_cast<std::size_t>(index)] = &w;
    source.m_rows.resize(static_cast<std::size_t>(total));
    for (int index = 0; index < total; ++index) {
        // Defaults are merged here, not while reading, so a default block also applies to rows
        // written above it.
        Fields fields = defaults;
        if (const Written* w = writerOf[static_cast<std::size_t>(index)])
            for (const auto& [name, value] : w->fields) setField(fields, name, value);
        // Expansion follows the merge, so a "{i}" in a default takes the index of the row it lands
        // in. The result of expand needs no test, since parse already tried the value.
        for (auto& field : fields) {
            std::string expanded;
            expand(field.second, index, expanded);
            field.second = std::move(expanded);
        }
        source.m_rows[static_cast<std::size_t>(index)] = std::move(fields);
    }
    return source;
}

bool TableSource::applyFill(const Fill& fill, const std::string& text, Error& error)
{
    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(lines, raw)) {
        ++lineNumber;
        // Only the '\r' is removed here, because a trailing tab matters: "5" followed by a tab is
        // two columns, the second one empty.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (trim(raw).empty() || raw[0] == '#') continue;
        std::vector<std::string> columns;
        for (std::size_t start = 0;;) {
            std::size_t tab = raw.find('\t', start);
            columns.push_back(raw.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        // One column for the key plus one for each field: a fill of two fields needs three
        // columns.
        if (columns.size() != fill.fields.size() + 1) {
            error = Error{lineNumber, "expected " + std::to_string(fill.fields.size() + 1) + " tab-separated columns (" +
                                          fill.key + " and the fields), found " + std::to_string(columns.size())};
            return false;
        }
        bool matched = false;
        // All rows are searched, so one line can fill several that share the key value. The
        // comparison uses expanded text, so a key written as "{i}" matches "7" in row 7. Values
        // from the file are stored as they are, without template expansion.
        for (Fields& row : m_rows) {
            auto key = std::find_if(row.begin(), row.end(), [&](const auto& field) { return field.first == fill.key; });
            if (key == row.end() || key->second != columns[0]) continue;
            matched = true;
            for (std::size_t i = 0; i < fill.fields.size(); ++i) setField(row, fill.fields[i], columns[i + 1]);
        }
        // Lines before the failing one have already changed m_rows, so after false the table is
        // partly filled.
        if (!matched) {
            error = Error{lineNumber, "no row has " + fill.key + " = " + columns[0] + ", so its values would be lost"};
            return false;
        }
    }
    return true;
}

std::string TableSource::toXml() const
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (m_isDefinitions) {
        out += "<" + m_root + ">\n";
        for (const Kind& kind : m_kinds) {
            out += "<" + kind.name + ">\n";
            // Entry names are text inside <fix>, so they are escaped like values. Kind and root
            // names become tags and need none, as parse checked them with isElementName. Templates
            // are not expanded in definitions, so "{i}" stays literal.
            for (const auto& [name, meaning] : kind.entries) {
                out += "<data><fix>";
                appendEscaped(out, name);
                out += "</fix><string>";
                appendEscaped(out, meaning);
                out += "</string></data>\n";
            }
            out += "</" + kind.name + ">\n";
        }
        out += "</" + m_root + ">\n";
        return out;
    }
    out += "<" + m_root + ">\n";
    // Rows carry no index of their own; their place in the output is the index, which is why
    // padded rows are written too, even those without fields.
    for (const Fields& row : m_rows) {
        out += "<" + m_rowElement + ">";
        for (const auto& [name, value] : row) {
            out += "<" + name + ">";
            appendEscaped(out, value);
            out += "</" + name + ">";
        }
        out += "</" + m_rowElement + ">\n";
    }
    out += "</" + m_root + ">\n";
    return out;
}

