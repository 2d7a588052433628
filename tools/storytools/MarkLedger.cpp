/*
 * Turns the ledger text into a map from key to number, notes which keys a build uses, and writes
 * the map back in a fixed order. A build calls parse() first, then take() for its keys and add()
 * for those take() does not know; highest() tells where new numbers can start. settle() then turns
 * these notes into the retired state, and has to run before text(), which writes that state but
 * not the notes. Only parse() removes entries, so a number stays known after its key falls out of
 * use.
 */
#include "MarkLedger.hpp"

#include <algorithm>
#include <sstream>

namespace {

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::optional<std::string> unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps on to the character after the backslash. A backslash that ends the text has none,
        // so the whole text is refused.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

std::optional<int> number(const std::string& text)
{
    // Nine digits at most: 999999999 still fits a 32-bit int, so stoi cannot overflow. Zero is
    // refused too, which keeps a voice's speaker apart from kind 0, the read marks.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit)) return std::nullopt;
    const int value = std::stoi(text);
    return value > 0 ? std::optional<int>(value) : std::nullopt;
}

std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // Empty fields are kept, so there is one field more than there are tabs, and even a line
        // without tabs has fields[0] for parse() to read.
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

std::string describe(const MarkLedger::Key& key)
{
    return (key.kind == 0 ? std::string("mark ") : "voice " + std::to_string(key.kind) + " ") + key.eventName + " " +
           escaped(key.key);
}

} // namespace

bool MarkLedger::parse(const std::string& text, std::string* error)
{
    m_entries.clear();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        // A failed parse leaves the ledger empty, without the entries read before the bad line.
        m_entries.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> fields = fieldsOf(line);
        Key key;
        std::size_t next = 1;
        if (fields[0] == "voice") {
            auto speaker = fields.size() > 1 ? number(fields[1]) : std::nullopt;
            if (!speaker) return fail("a voice entry needs its speaker");
            key.kind = *speaker;
            next = 2;
        } else if (fields[0] != "mark") {
            return fail("an entry is \"mark\" or \"voice\"");
        }
        // Here next is the index of the number: 1 for a mark, 2 for a voice, whose speaker stands
        // before it. A mark thus has 4 fields, or 5 when retired; a voice has 5 or 6.
        if (fields.size() < next + 3 || fields.size() > next + 4) return fail("wrong number of fields");
        auto value = number(fields[next]);
        auto keyText = unescaped(fields[next + 2]);
        if (!value) return fail("no number");
        if (!keyText) return fail("a key with a broken escape");
        if (fields.size() == next + 4 && fields[next + 3] != "retired") return fail("the last field is \"retired\"");
        key.eventName = fields[next + 1];
        key.key = *keyText;
        Entry entry;
        entry.number = *value;
        entry.retired = fields.size() == next + 4;
        if (!m_entries.emplace(key, entry).second) return fail("a key listed twice");
    }
    return true;
}

std::string MarkLedger::text() const
{
    std::vector<std::pair<const Key*, const Entry*>> ordered;
    for (const auto& [key, entry] : m_entries) ordered.emplace_back(&key, &entry);
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        // Two keys can share a number, as the two forms of a line that names the heroine do, so
        // the key itself breaks the tie and the output order is always the same.
        return std::tie(a.first->kind, a.second->number, *a.first) <
               std::tie(b.first->kind, b.second->number, *b.first);
    });
    std::string out =
        "# The story's read-mark and voice numbers (mirav-marktables --update-ledger writes it; never edit it).\n"
        "# A key keeps its number across edits; a retired key's number is never given again.\n";
    for (const auto& [key, entry] : ordered) {
        out += key->kind == 0 ? std::string("mark\t") : "voice\t" + std::to_string(key->kind) + "\t";
        out += std::to_string(entry->number) + "\t" + key->eventName + "\t" + escaped(key->key);
        if (entry->retired) out += "\tretired";
        out += "\n";
    }
    return out;
}

std::optional<int> MarkLedger::take(const Key& key)
{
    auto found = m_entries.find(key);
    if (found == m_entries.end()) return std::nullopt;
    // The retired flag stays as it was; settle() needs it to see that the key came back.
    found->second.taken = true;
    return found->second.number;
}

void MarkLedger::add(const Key& key, int number)
{
    Entry& entry = m_entries[key];
    entry.number = number;
    entry.taken = true;
    entry.added = true;
}

int MarkLedger::highest(int kind) const
{
    int top = 0;
    for (const auto& [key, entry] : m_entries)
        if (key.kind == kind) top = std::max(top, entry.number);
    return top;
}

std::vector<std::string> MarkLedger::settle()
{
    std::vector<std::string> changes;
    for (auto& [key, entry] : m_entries) {
        if (entry.added) changes.push_back("new " + describe(key));
        else if (entry.taken && entry.retired) changes.push_back("back in use " + describe(key));
        else if (!entry.taken && !entry.retired) changes.push_back("retired " + describe(key));
        // The new state depends only on whether the key was taken, and clearing both flags lets a
        // next round of take() and add() start afresh.
        entry.retired = !entry.taken;
        entry.taken = entry.added = false;
    }
    return changes;
}
