// MarkTables: builds the read-mark table ("idacc/reakmark.tg") and the per-speaker voice tables
// ("idacc/voice%03d.tg") from a pack's story scripts, so no writer ever types them.
// Every subevent is walked as the game walks it. Each 台本出力, 浮動, 質問 and 選択肢 record gets
// a message number, unique in the game; each line of a voiced speaker a voice number, counted per
// speaker. A line that names the heroine is keyed twice, with her initial name and with "（間）":
// both keys share the message number and get a voice each (one recorded with the name, one with
// a pause). An identical key in the same subevent reuses its first number. A pending 音声収録時
// gives the next line its key, event and speaker instead. With a ledger, a key it knows keeps its
// number and a new one takes the next above the ledger's highest; without, numbers follow the walk.
#pragma once

#include "MarkLedger.hpp"
#include "PackTables.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class MarkTables {
public:
    struct Entry {
        std::string key;
        int number = 0;
    };
    struct EventTable {
        std::string eventName;
        std::vector<Entry> entries;
    };
    struct Finding {
        std::string file;
        int line = 0;
        bool isError = false;
        std::string message;
    };
    struct Voice {
        int speaker = 0;
        int number = 0; // within the speaker
        std::string eventName;
        std::string key;
        std::string file; // the first line that uses it
        int line = 0;
    };

    // Speakers that have a voice table; any other speaker is never voiced.
    static bool isVoicedSpeaker(int speaker);
    static const std::vector<int>& voicedSpeakers();
    static constexpr int kMaxMessageNumber = 99999;
    static constexpr int kMaxVoiceNumber = 9999;

    explicit MarkTables(const PackTables& tables) : m_tables(tables) {}
    // Numbers come from `ledger` (borrowed; it must outlive build()), which records every key.
    void useLedger(MarkLedger& ledger)
    {
        m_ledger = &ledger;
        m_lastMessageNumber = std::max(m_lastMessageNumber, ledger.highest(0));
    }

    // Walks story/*.tg of the pack (files in name order, subevents in document order).
    void build();
    // Walks one file (a path relative to the pack); build() calls it for each file.
    void addStoryFile(const std::string& relativePath);
    // Adds empty elements for listed subevents that no script defines, so every name has one.
    void addListedSubEvents();

    const std::vector<EventTable>& readMarks() const { return m_readMarks; }
    const std::vector<EventTable>& voiceTable(int speaker) const;
    const std::vector<Voice>& voices() const { return m_voices; }
    const std::vector<Finding>& findings() const { return m_findings; }
    bool hasErrors() const;

    // The documents as the game reads them (escaped text, line breaks as "&#10;").
    static std::string document(const std::vector<EventTable>& tables);
    // One voice file per line: path, speaker, event, key (tab separated; line breaks as "\n").
    std::string voiceList() const;

private:
    struct Step;
    std::vector<Step> walk(const std::string& relativePath, const std::string& eventName,
                           const std::string& heroineName);
    void addSubEvent(const std::string& relativePath, const std::string& eventName);
    int readMarkNumber(const std::string& eventName, const std::vector<std::string>& keys);
    int voiceNumber(int speaker, const std::string& eventName, const std::string& key, const Step& step,
                    const std::string& file);
    void report(const std::string& file, int line, bool isError, std::string message);

    const PackTables& m_tables;
    std::vector<EventTable> m_readMarks;
    std::map<std::string, size_t> m_readMarkIndex;
    std::map<int, std::vector<EventTable>> m_voiceTables;
    std::vector<Voice> m_voices;
    std::map<int, int> m_lastVoiceNumber;
    int m_lastMessageNumber = 0;
    MarkLedger* m_ledger = nullptr;
    std::vector<Finding> m_findings;
};
