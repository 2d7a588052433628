// The demo story walked in the running game's store: every record the game assembles finds the
// read mark (and, for a voiced line, the voice) that the generator wrote for it, with the
// heroine's initial name and with another one.
#include "story/player/GameEventContext.hpp"

#include "data/GameDataUtil.hpp"
#include "story/script/Event.hpp"
#include "story/script/EventFunctionID.hpp"
#include "story/script/StringUtil.hpp"
#include "support/DataFixture.hpp"

namespace {

// The speakers that have voice documents: the route characters and a few other persons.
bool isVoiced(const std::string& speaker)
{
    if (!StringUtil::isIntegerString(speaker)) return false;
    int id = StringUtil::intValue(speaker);
    return (id >= 1 && id <= 7) || id == 20 || id == 22 || id == 26 || id == 27 || (id >= 50 && id <= 79);
}

class DemoStory : public datatest::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        startDemoGame();
    }

    // Walks one subevent as the interpreter would see its records, keeping the speaker as the
    // 話者 and 浮動 commands leave it. Returns the keys that found no read mark or voice.
    std::vector<std::string> missingKeys(const std::string& file, const std::string& name)
    {
        std::vector<std::string> missing;
        auto event = Event::create(GameEventContext::shared());
        if (!event->parse("story/" + file + ".tg", name)) return {"(not loaded) " + name};
        GameDataUtil::setSubstituteGameData(engine::Value("なし"), "進行状況.話者");
        engine::RefPtr<EventElement> recording;
        for (event->nextEvent(); !event->isEndEvent(); event->nextEvent()) {
            EventElement& e = *event->getNowEventElement();
            if (!event->isEnableNovel()) {
                if (e.getFunctionID() == kEventFunctionID::SpeakPerson)
                    GameDataUtil::setSubstituteGameData(engine::Value(event->getEventValue(e.getValue()).value_or("なし")),
                                                        "進行状況.話者");
                continue;
            }
            const kEventFunctionID id = e.getFunctionID();
            if (id == kEventFunctionID::VoiceRecording) recording = EventElement::createWithCopy(e);
            if (id != kEventFunctionID::OutputDaihon && id != kEventFunctionID::Fudo &&
                id != kEventFunctionID::Question && id != kEventFunctionID::Selection)
                continue;
            if (!GameDataUtil::getReadmarkNumber(name, e.getInvisible())) missing.push_back(name + ": " + e.getInvisible());
            const std::string speaker = GameDataUtil::getNowWashaId();
            if (id == kEventFunctionID::OutputDaihon &&
                isVoiced(recording ? recording->getAttribute("話者").value_or(speaker) : speaker)) {
                std::string key = recording ? recording->getInvisible() : e.getInvisible();
                std::string keyEvent = recording ? recording->getAttribute("イベント名").value_or(name) : name;
                std::string voiceSpeaker = recording ? recording->getAttribute("話者").value_or(speaker) : speaker;
                if (!GameDataUtil::getVoicemarkNumber(keyEvent, key, StringUtil::intValue(voiceSpeaker)))
                    missing.push_back(name + " voice " + voiceSpeaker + ": " + key);
            }
            if (id == kEventFunctionID::OutputDaihon || id == kEventFunctionID::Question) recording.reset();
            if (id == kEventFunctionID::Fudo) GameDataUtil::setSubstituteGameData(engine::Value("なし"), "進行状況.話者");
        }
        return missing;
    }

    std::vector<std::string> missingInEverySubevent()
    {
        std::vector<std::string> missing;
        const engine::Value* list = GameDataUtil::getCoreDataObject("サブイベント定義");
        EXPECT_TRUE(list && list->size() > 20);
        for (const engine::Value& row : list ? list->arrayItems() : engine::Value::Array{}) {
            auto more = missingKeys(row.get("ファイル名").asString(), row.get("名前").asString());
            missing.insert(missing.end(), more.begin(), more.end());
        }
        return missing;
    }
};

TEST_F(DemoStory, EveryRecordFindsItsReadMarkAndVoice)
{
    EXPECT_EQ(missingInEverySubevent(), std::vector<std::string>{});
    EXPECT_FALSE(logged("File Parse Error"));
}

TEST_F(DemoStory, RenamedHeroineLinesFindTheirPauseKeys)
{
    GameDataUtil::setSubstituteGameData(engine::Value("ひかり"), "主人公.名");
    EXPECT_EQ(missingInEverySubevent(), std::vector<std::string>{});
}

} // namespace
