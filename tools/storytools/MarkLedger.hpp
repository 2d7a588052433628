// MarkLedger: the numbers the read-mark and voice tables gave every key of the story, kept in a
// committed text file so that an edited script keeps the numbers of the lines it did not touch.
// Saves point at read marks, read flags are stored by them and recordings are named by voice
// numbers: a known key keeps its number, a new key takes one above every number the ledger ever
// held, and a key no script uses any more is kept as retired, so its number is never reused.
//
// One entry a line, tab separated, in the order of the kind and the number:
//   mark   NUMBER  EVENT  KEY  [retired]
//   voice  SPEAKER NUMBER EVENT KEY [retired]
// Keys are written with "\\" "\n" "\t" escaped as \\, \n and \t. Lines starting with "#" are notes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class MarkLedger {
public:
    // What a key of a kind is: the kind is 0 for read marks, else the voice's speaker.
    struct Key {
        int kind = 0;
        std::string eventName;
        std::string key;
        auto operator<=>(const Key&) const = default;
    };

    // Parses a ledger; false (and `error` says where) on a malformed line.
    bool parse(const std::string& text, std::string* error);
    std::string text() const;

    // The ledger's number for the key (live or retired), and marks it used in this build.
    std::optional<int> take(const Key& key);
    // Records a number given to a new key.
    void add(const Key& key, int number);
    // The highest number the kind ever had, retired ones included; 0 for none.
    int highest(int kind) const;
    // Every key not taken since parse() becomes retired. Returns what changed: keys added and
    // keys retired, as "mark イベント・序章 text" lines for a report.
    std::vector<std::string> settle();

private:
    struct Entry {
        int number = 0;
        bool retired = false;
        bool taken = false;
        bool added = false;
    };
    std::map<Key, Entry> m_entries;
};
