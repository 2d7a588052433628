// EventHistory: one backlog record — who spoke, the line as shown (with its "\n" breaks), its
// words and its voice. Snapshots keep records as dictionaries of strings ("name", "ruby", "text",
// "voiceId", "wordList"); reading one back tolerates missing or malformed keys (empty text,
// voice -1) so an edited save never loses the rest of its backlog.
#pragma once

#include "engine/base/Ref.hpp"
#include "engine/base/Value.hpp"
#include "story/script/EventWord.hpp"

#include <string>
#include <vector>

class EventHistory : public engine::Ref {
public:
    // The words are copied as plain ruby words: the backlog does not open the glossary.
    static engine::RefPtr<EventHistory> createWithHistroy(std::string name, std::string ruby, std::string text,
                                                          const std::vector<engine::RefPtr<EventWord>>& words,
                                                          int voiceId);
    static engine::RefPtr<EventHistory> createWithDictionary(const engine::Value& dictionary);
    engine::Value dictionary() const;

    const std::string& getName() const { return m_name; }
    const std::string& getRuby() const { return m_ruby; }
    const std::string& getText() const { return m_text; }
    const std::vector<engine::RefPtr<EventWord>>& getWordList() const { return m_wordList; }
    // The voice number, -1 for a line without voice.
    int getVoiceId() const { return m_voiceId; }

private:
    std::string m_name;
    std::string m_ruby;
    std::string m_text;
    std::vector<engine::RefPtr<EventWord>> m_wordList;
    int m_voiceId = -1;
};
