/*
 * Builds words from separate values or from a stored dictionary, and turns them back into a
 * dictionary. Both factories go through create(), which leaves the offset at 0 until
 * createWithDictionary() or setOffset() places the word. The glossary flag is not among the stored
 * keys, so a word read back reports false.
 */
#include "story/script/EventWord.hpp"

#include "story/script/StringUtil.hpp"

engine::RefPtr<EventWord> EventWord::create(std::string name, std::string ruby, bool isGlossary, int wordId,
                                            int length)
{
    auto word = engine::RefPtr<EventWord>::adopt(new EventWord());
    word->m_name = std::move(name);
    word->m_ruby = std::move(ruby);
    word->m_isGlossary = isGlossary;
    word->m_wordId = wordId;
    word->m_length = length;
    return word;
}

engine::RefPtr<EventWord> EventWord::createWithDictionary(const engine::Value& dictionary)
{
    auto text = [&](const char* key) { return dictionary.get(key).asString(); };
    // Numbers are parsed from text by StringUtil::intValue(), so an empty string gives 0.
    auto word = create(text("name"), text("ruby"), false, StringUtil::intValue(text("wordId")),
                       StringUtil::intValue(text("length")));
    word->m_offset = StringUtil::intValue(text("offset"));
    return word;
}

engine::Value EventWord::getDictionary() const
{
    engine::Value dictionary = engine::Value::makeDictionary();
    dictionary.set("name", m_name);
    dictionary.set("ruby", m_ruby);
    dictionary.set("offset", engine::Value::fromInt(m_offset));
    dictionary.set("length", engine::Value::fromInt(m_length));
    dictionary.set("wordId", engine::Value::fromInt(m_wordId));
    return dictionary;
}
