/*
 * Passes each question an Event asks on to the host's script loader or to the game data, keeping
 * no state of its own. Event::parse gets its script text here, and Event::getEventValue comes here
 * for expressions its own parameters did not answer.
 */
#include "story/player/GameEventContext.hpp"

#include "app/bridge/NativeLauncher.hpp"
#include "data/GameDataUtil.hpp"
#include "story/script/EventWord.hpp"

GameEventContext& GameEventContext::shared()
{
    static GameEventContext context;
    return context;
}

std::optional<std::string> GameEventContext::loadScriptText(const std::string& path)
{
    // Packaged texts belong to the host, which may keep them encoded.
    return NativeLauncher::decryptString(path);
}

std::optional<std::string> GameEventContext::getGameDataObject(const std::string& expression,
                                                               const EventParameters& parameters)
{
    // The subevent's parameters go along under their own names. An expression that is just a
    // parameter's name does not arrive from Event::getEventValue, which answers it first.
    engine::Value indexSource = engine::Value::makeDictionary();
    for (const auto& [name, value] : parameters) indexSource.set(name, value);
    engine::Value value = GameDataUtil::getGameDataObject(expression, &indexSource);
    // Only text is a value a script can show or compare; arrays and dictionaries read as none.
    if (!value.isString()) return std::nullopt;
    return value.asString();
}

engine::RefPtr<EventWord> GameEventContext::getYougoWord(int wordId)
{
    return GameDataUtil::getYougoWord(wordId);
}

engine::RefPtr<EventWord> GameEventContext::getRubyWord(int wordId)
{
    return GameDataUtil::getRubyWord(wordId);
}

std::string GameEventContext::getNowWashaId()
{
    return GameDataUtil::getNowWashaId();
}

std::string GameEventContext::getHeroineInitialName()
{
    // Without heroine data the name is empty, so takeValue in Event.cpp then keys any non-empty
    // 主人公.名 as （間）.
    const engine::Value* heroine = GameDataUtil::getHeroineData();
    return heroine ? heroine->get("初期名").asString() : std::string();
}
