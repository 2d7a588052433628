// GameEventContext: the running game's answers to a subevent: scripts through the host's text
// loader, values from the variable store (GameDataUtil), the current speaker and the heroine's
// initial name from the store. One shared instance serves every Event the interpreter loads.
#pragma once

#include "story/script/EventContext.hpp"

class GameEventContext : public EventContext {
public:
    static GameEventContext& shared();

    std::optional<std::string> loadScriptText(const std::string& path) override;
    std::optional<std::string> getGameDataObject(const std::string& expression,
                                                 const EventParameters& parameters) override;
    engine::RefPtr<EventWord> getYougoWord(int wordId) override;
    engine::RefPtr<EventWord> getRubyWord(int wordId) override;
    std::string getNowWashaId() override;
    std::string getHeroineInitialName() override;
};
