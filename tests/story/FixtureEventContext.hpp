// A context for story tests: scripts from tests/fixtures/story, values from a small map, and
// glossary/ruby rows 3 (神獣) and 5 (朱雀門). The heroine's name and the speaker can be changed
// per test; "主人公呼び名()" follows the store's rule (名 for speaker 6, else 愛称).
#pragma once

#include "engine/resources/FileUtils.hpp"
#include "story/script/Event.hpp"

#include <tinyxml2.h>

#include <map>
#include <string>
#include <vector>

class FixtureEventContext : public EventContext {
public:
    std::map<std::string, std::string> values = {
        {"用語・神獣", "3"},
        {"主人公.姓", "沢霧"},
        {"主人公.愛称", "山吹"},
        {"進行状況.アイテム所持数[0]", "2"},
        {"量", "store"},
    };
    std::string heroineName = "さやね";
    std::string speaker = "なし";
    std::vector<std::string> swallowed;

    std::optional<std::string> loadScriptText(const std::string& path) override
    {
        const std::string prefix = "story/";
        std::string name = path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
        return engine::FileUtils::shared().readText(std::string(MIRAV_TEST_FIXTURES) + "/story/" + name);
    }
    std::optional<std::string> getGameDataObject(const std::string& expression, const EventParameters&) override
    {
        if (!expression.empty() && expression[0] >= '0' && expression[0] <= '9') return expression;
        if (expression == "主人公.名") return heroineName;
        if (expression == "主人公呼び名()") return speaker == "6" ? heroineName : values["主人公.愛称"];
        auto found = values.find(expression);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    engine::RefPtr<EventWord> getYougoWord(int id) override
    {
        return id == 3 ? EventWord::create("神獣", "しんじゅう", true, 3, 2) : nullptr;
    }
    engine::RefPtr<EventWord> getRubyWord(int id) override
    {
        return id == 5 ? EventWord::create("朱雀門", "すざくもん", false, 5, 3) : nullptr;
    }
    std::string getNowWashaId() override { return speaker; }
    std::string getHeroineInitialName() override { return "さやね"; }
    void onSwallowedElement(const Event&, const tinyxml2::XMLElement& element) override
    {
        swallowed.emplace_back(element.Name());
    }
};
