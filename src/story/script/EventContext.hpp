// EventContext: what a loaded subevent asks of the world outside its document: the script's
// text, expression values, glossary and ruby words, the current speaker and the heroine's
// initial name. The game answers from the variable store (GameEventContext); the content tools
// answer from the pack's tables without a running game, so both assemble records the same way.
#pragma once

#include "engine/base/Ref.hpp"
#include "story/script/EventWord.hpp"

#include <map>
#include <optional>
#include <string>

namespace tinyxml2 {
class XMLElement;
}
class Event;

// A subevent's arguments by parameter name (the names its 引数1 and 引数2 attributes give).
using EventParameters = std::map<std::string, std::string>;

class EventContext {
public:
    virtual ~EventContext() = default;

    // The text of a packaged script ("story/x.tg"); nullopt when it cannot be read.
    virtual std::optional<std::string> loadScriptText(const std::string& path) = 0;
    // The value of an expression, with `parameters` as the source of index names; nullopt for none.
    virtual std::optional<std::string> getGameDataObject(const std::string& expression,
                                                         const EventParameters& parameters) = 0;
    // A new word for a glossary or ruby id, or null when that row does not exist.
    virtual engine::RefPtr<EventWord> getYougoWord(int wordId) = 0;
    virtual engine::RefPtr<EventWord> getRubyWord(int wordId) = 0;
    // 進行状況.話者 as it stands ("なし", "-1", "0" or a person id).
    virtual std::string getNowWashaId() = 0;
    // 主人公.初期名: a name equal to it is written into read-mark keys, any other as "（間）".
    virtual std::string getHeroineInitialName() = 0;

    // A text run took in an element it does not show: the run was not closed with "■" or "▼"
    // before a command in the same block, so that command will never run. Tools report it.
    virtual void onSwallowedElement(const Event& event, const tinyxml2::XMLElement& element)
    {
        (void)event;
        (void)element;
    }
};
