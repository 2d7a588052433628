/*
 * Answers script expressions and word lookups from tables loaded earlier, with the heroine name
 * and speaker as the only state that callers change. An expression falls through a chain of cases,
 * and one that matches none comes back as its own text.
 */
#include "PackEventContext.hpp"

#include "engine/resources/FileUtils.hpp"
#include "story/script/MultiString.hpp"
#include "story/script/StringUtil.hpp"

std::optional<std::string> PackEventContext::loadScriptText(const std::string& path)
{
    // The check comes before the name is joined to the pack directory, so a rejected name returns
    // nullopt without a read.
    if (!engine::FileUtils::isSafeRelativeName(path)) return std::nullopt;
    return engine::FileUtils::shared().readText(m_tables.packDir() + "/" + path);
}

std::optional<std::string> PackEventContext::getGameDataObject(const std::string& expression, const EventParameters&)
{
    if (expression.empty()) return expression;
    if (expression[0] >= '0' && expression[0] <= '9') return expression;
    const std::string name = m_heroineName.empty() ? m_tables.heroineInitialName() : m_heroineName;
    if (expression == "主人公呼び名()") return m_speaker == "6" ? name : std::string(kHeroineNickname);
    if (expression == "主人公姓名()") return std::string(kHeroineFamilyName) + name;
    if (StringUtil::isHasPrefix(expression, "乱数")) {
        // Any draw stands for all: the lower bound.
        if (auto pair = StringUtil::stringByEncloseCharacters(expression, "(", ")"))
            return std::to_string(StringUtil::intValue(*pair));
        return expression;
    }
    std::string path = expression;
    // Only a name without a dot is looked up, and only once. Its meaning then runs through the
    // comparisons below, so a definition that stands for "主人公.名" ends as the heroine's name.
    if (!StringUtil::isFindString(path, ".")) {
        if (auto definition = m_tables.findDefinition(path)) path = *definition;
    }
    if (path == "主人公.名") return name;
    if (path == "主人公.姓") return std::string(kHeroineFamilyName);
    if (path == "主人公.愛称") return std::string(kHeroineNickname);
    if (path == "主人公.初期名") return m_tables.heroineInitialName();
    return path;
}

engine::RefPtr<EventWord> PackEventContext::getYougoWord(int wordId)
{
    std::optional<std::string> name = m_tables.yougoName(wordId);
    if (!name) return nullptr;
    // A missing row gives null, but a row without a reading still gives a word, with "" as its
    // reading.
    return EventWord::create(*name, m_tables.yougoReading(wordId).value_or(""), true, wordId,
                             MultiString::characterCount(*name));
}

engine::RefPtr<EventWord> PackEventContext::getRubyWord(int wordId)
{
    std::optional<std::string> name = m_tables.rubyName(wordId);
    if (!name) return nullptr;
    return EventWord::create(*name, m_tables.rubyReading(wordId).value_or(""), false, wordId,
                             MultiString::characterCount(*name));
}
