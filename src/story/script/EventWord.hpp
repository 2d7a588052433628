// EventWord: one glossary or ruby word inside a text record, placed by character offset.
// The backlog stores words as dictionaries of strings ("name", "ruby", "offset", "length",
// "wordId"); reading one back tolerates missing keys (empty text, number 0) so an old or edited
// save never loses its entry.
#pragma once

#include "engine/base/Ref.hpp"
#include "engine/base/Value.hpp"

#include <string>

class EventWord : public engine::Ref {
public:
    static engine::RefPtr<EventWord> create(std::string name, std::string ruby, bool isGlossary, int wordId,
                                            int length);
    static engine::RefPtr<EventWord> createWithDictionary(const engine::Value& dictionary);
    engine::Value getDictionary() const;

    const std::string& getName() const { return m_name; }
    const std::string& getRuby() const { return m_ruby; }
    bool isGlossary() const { return m_isGlossary; }
    int getWordId() const { return m_wordId; }
    // Position and size in the record's shown text, in characters (code points).
    int getOffset() const { return m_offset; }
    int getLength() const { return m_length; }
    void setOffset(int offset) { m_offset = offset; }

private:
    std::string m_name;
    std::string m_ruby;
    bool m_isGlossary = false;
    int m_wordId = 0;
    int m_offset = 0;
    int m_length = 0;
};
