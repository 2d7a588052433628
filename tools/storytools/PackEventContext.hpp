// PackEventContext: answers a subevent's questions from a built pack, without a running game, so
// the tools assemble exactly the records the game will. Values that only a running game knows
// (variables) read as their own path: a read-mark key keeps "<<path>>" for them whatever they
// hold, so only whether a value exists matters. The speaker is whatever the caller last set.
#pragma once

#include "PackTables.hpp"
#include "story/script/EventContext.hpp"

#include <functional>

class PackEventContext : public EventContext {
public:
    explicit PackEventContext(const PackTables& tables) : m_tables(tables) {}

    // The heroine's 名 as the variant being generated sees it: her initial name, or another
    // name (so that keys take the "（間）" form).
    void setHeroineName(std::string name) { m_heroineName = std::move(name); }
    void setSpeaker(std::string speaker) { m_speaker = std::move(speaker); }
    const std::string& speaker() const { return m_speaker; }
    // Called for every element a text run takes in (see EventContext).
    std::function<void(const Event&, const tinyxml2::XMLElement&)> swallowed;

    std::optional<std::string> loadScriptText(const std::string& path) override;
    std::optional<std::string> getGameDataObject(const std::string& expression,
                                                 const EventParameters& parameters) override;
    engine::RefPtr<EventWord> getYougoWord(int wordId) override;
    engine::RefPtr<EventWord> getRubyWord(int wordId) override;
    std::string getNowWashaId() override { return m_speaker; }
    std::string getHeroineInitialName() override { return m_tables.heroineInitialName(); }
    void onSwallowedElement(const Event& event, const tinyxml2::XMLElement& element) override
    {
        if (swallowed) swallowed(event, element);
    }

    // The heroine's fixed names that the game gives every new story (before any name entry).
    static constexpr const char* kHeroineFamilyName = "沢霧";
    static constexpr const char* kHeroineNickname = "山吹";

private:
    const PackTables& m_tables;
    std::string m_heroineName;
    std::string m_speaker = "なし";
};
