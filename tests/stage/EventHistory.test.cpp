// Backlog records survive a snapshot: their dictionaries read back the same, words lose their
// glossary mark, and a damaged record reads as an empty one instead of breaking the backlog.
#include "stage/EventHistory.hpp"

#include "engine/base/Log.hpp"

#include <gtest/gtest.h>

TEST(EventHistory, DictionaryFormReadsBackTheSameRecordWithPlainWords)
{
    auto glossary = EventWord::create("神獣", "しんじゅう", true, 3, 2);
    glossary->setOffset(4);
    auto record = EventHistory::createWithHistroy("朱雀公", "すざく", "あいう\nかき", {glossary}, 11364);
    // The word was created as a glossary entry, and going into a record takes that mark away
    // before anything is saved.
    ASSERT_FALSE(record->getWordList().front()->isGlossary());

    engine::Value dictionary = record->dictionary();
    // The voice id is stored as text, so reading it back depends on parsing a number.
    EXPECT_EQ(dictionary.get("voiceId").asString(), "11364");
    auto copy = EventHistory::createWithDictionary(dictionary);
    EXPECT_EQ(copy->getName(), "朱雀公");
    EXPECT_EQ(copy->getRuby(), "すざく");
    EXPECT_EQ(copy->getText(), "あいう\nかき");
    EXPECT_EQ(copy->getVoiceId(), 11364);
    ASSERT_EQ(copy->getWordList().size(), 1u);
    EXPECT_EQ(copy->getWordList()[0]->getOffset(), 4);
    EXPECT_EQ(copy->getWordList()[0]->getWordId(), 3);
    // Comparing whole dictionaries also covers saved fields that are not checked one by one above.
    EXPECT_EQ(copy->dictionary(), dictionary);
}

TEST(EventHistory, DamagedRecordsReadAsEmptyOnes)
{
    engine::logging::setQuiet(true);
    engine::Value badVoice = engine::Value::makeDictionary();
    badVoice.set("text", engine::Value("かき"));
    // Starts with digits on purpose: a lenient parser would read 12, but the whole string must be
    // a number. The id falls back to -1, the value for no voice, and the text survives.
    badVoice.set("voiceId", engine::Value("12a"));
    auto record = EventHistory::createWithDictionary(badVoice);
    EXPECT_EQ(record->getText(), "かき");
    EXPECT_EQ(record->getVoiceId(), -1);

    // A plain string in place of a dictionary still yields a record, so callers get empty fields
    // and not null.
    auto notADictionary = EventHistory::createWithDictionary(engine::Value("text"));
    EXPECT_EQ(notADictionary->getText(), "");
    EXPECT_EQ(notADictionary->getVoiceId(), -1);
    EXPECT_TRUE(notADictionary->getWordList().empty());
}
