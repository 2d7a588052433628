/*
 * Keeps one backlog record: a speaker's name with its ruby, the text, its words and a voice
 * number. A record is made either from the values of a line or from a saved dictionary, and
 * dictionary() turns it back into the form that createWithDictionary() reads. Both ways in pass
 * the words through plainCopy(), so a record holds its own word objects and not those of the
 * caller.
 */
#include "stage/EventHistory.hpp"

#include "engine/base/Log.hpp"

namespace {

// The third argument of create() is false for each copy, whatever the source word had. The offset
// is not among the arguments and has to be carried over separately.
engine::RefPtr<EventWord> plainCopy(const EventWord& word)
{
    auto copy = EventWord::create(word.getName(), word.getRuby(), false, word.getWordId(), word.getLength());
    copy->setOffset(word.getOffset());
    return copy;
}

// Accepts digits with an optional leading minus, such as 12 or -1. An empty text, a lone minus, +5
// and 1.5 are refused.
bool isVoiceNumber(const std::string& text)
{
    if (text.empty()) return false;
    std::size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size()) return false;
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

} // namespace

engine::RefPtr<EventHistory> EventHistory::createWithHistroy(std::string name, std::string ruby, std::string text,
                                                             const std::vector<engine::RefPtr<EventWord>>& words,
                                                             int voiceId)
{
    auto history = engine::RefPtr<EventHistory>::adopt(new EventHistory);
    history->m_name = std::move(name);
    history->m_ruby = std::move(ruby);
    history->m_text = std::move(text);
    // Null entries are skipped, so the other methods can use every word in the list without a
    // check.
    for (const auto& word : words)
        if (word) history->m_wordList.push_back(plainCopy(*word));
    history->m_voiceId = voiceId;
    return history;
}

engine::RefPtr<EventHistory> EventHistory::createWithDictionary(const engine::Value& dictionary)
{
    auto history = engine::RefPtr<EventHistory>::adopt(new EventHistory);
    // A damaged record still yields an object with its default values, not null, so one bad entry
    // does not stop the reading of a backlog.
    if (!dictionary.isDictionary()) {
        engine::log("[Error] -- backlog record is not a dictionary: empty record taken");
        return history;
    }
    history->m_name = dictionary.get("name").asString();
    history->m_ruby = dictionary.get("ruby").asString();
    history->m_text = dictionary.get("text").asString();
    const std::string& voice = dictionary.get("voiceId").asString();
    // An empty voiceId leaves the default silently, while other text that is not a number does so
    // with a log line.
    if (isVoiceNumber(voice)) {
        history->m_voiceId = dictionary.get("voiceId").asInt();
    } else if (!voice.empty()) {
        engine::log("[Error] -- backlog record voiceId \"%s\" is not a number: no voice taken", voice.c_str());
    }
    // Items that cannot be made into a word are left out; the rest keep their order.
    for (const engine::Value& item : dictionary.get("wordList").arrayItems())
        if (auto word = EventWord::createWithDictionary(item)) history->m_wordList.push_back(plainCopy(*word));
    return history;
}

// The keys must stay the same as those read in createWithDictionary(), or saved records lose the
// field.
engine::Value EventHistory::dictionary() const
{
    engine::Value words = engine::Value::makeArray();
    for (const auto& word : m_wordList) words.push(word->getDictionary());
    engine::Value result = engine::Value::makeDictionary();
    result.set("name", engine::Value(m_name));
    result.set("ruby", engine::Value(m_ruby));
    result.set("text", engine::Value(m_text));
    result.set("voiceId", engine::Value::fromInt(m_voiceId));
    result.set("wordList", std::move(words));
    return result;
}
