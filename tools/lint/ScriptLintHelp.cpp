// The help list and the glossary's explanations. Every help number a player can open must have a
// case of its own in the help subevent: the rows the help list opens as pages and the numbers the
// ヘルプＩＤ definitions give the overlays and tutorials; one that falls to the 場合外 shows the
// general page, one without either ends at once. A definition past the table has no help state.
// A glossary explanation is drawn beside the list without wrapping: each of its lines must fit
// the detail plate.
#include "ScriptLint.hpp"

#include "engine/resources/FileUtils.hpp"
#include "story/script/StringUtil.hpp"

#include <tinyxml2.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kHelpEventName = "イベント・ヘルプ_操作説明";
constexpr const char* kNone = "なし";

// The glossary's detail text starts at x = 220 (the screen's middle less 20) and the plate behind
// it ends 6 points before the right edge; the explanation is drawn at 0.47.
constexpr float kExplanationLeft = 480 / 2 - 20, kExplanationRight = 480 - 6, kExplanationScale = 0.47f;

std::string field(const PackTables::Row& row, const char* key)
{
    auto found = row.find(key);
    return found == row.end() ? std::string() : found->second;
}

// The help numbers the list opens as pages: rows of the top categories that name no
// sub-category, and every row of a sub-category; the two rows that show the manual are left out.
std::vector<int> pageNumbers(const std::vector<PackTables::Row>& rows)
{
    std::vector<int> numbers;
    std::map<int, int> listed;   // category → rows so far
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int category = StringUtil::intValue(field(rows[i], "カテゴリ"));
        const bool top = category == 1 || category == 2 || category == 4 || category == 5;
        if (!top && category <= 9) continue;
        const int row = listed[category]++;
        if ((category == 2 && row == 0) || (category == 4 && row == 4)) continue;
        const std::string opens = field(rows[i], "呼び出しカテゴリ");
        if (category > 9 || opens.empty() || opens == kNone || !StringUtil::isIntegerString(opens))
            numbers.push_back(static_cast<int>(i));
    }
    return numbers;
}

struct HelpCases {
    std::map<int, int> lines;   // case value → its line
    bool hasDefault = false;
};

void collectCases(const tinyxml2::XMLElement& element, HelpCases& cases)
{
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string name = child->Name();
        if (name == "場合") {
            const char* value = child->Attribute("値");
            if (value && StringUtil::isIntegerString(value)) cases.lines.emplace(StringUtil::intValue(value), child->GetLineNum());
        } else if (name == "場合外") {
            cases.hasDefault = true;
        }
        collectCases(*child, cases);
    }
}

} // namespace

void ScriptLint::lintHelp()
{
    if (!m_tables.hasHelp()) return;
    const PackTables::SubEventRow* subEvent = m_tables.findSubEvent(kHelpEventName);
    if (!subEvent) {
        add("other/eventlist.tg", 0, Severity::Error,
            std::string(kHelpEventName) + " is not in the list, so no help page or overlay can show anything");
        return;
    }
    const std::string file = "story/" + subEvent->fileName + ".tg";
    std::optional<std::string> text = engine::FileUtils::shared().readText(m_tables.packDir() + "/" + file);
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!text || document.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) return;   // reported with the file
    const tinyxml2::XMLElement* root = nullptr;
    for (const tinyxml2::XMLElement* e = document.FirstChildElement("サブイベント"); e && !root;
         e = e->NextSiblingElement("サブイベント")) {
        if (const char* name = e->Attribute("名前"); name && std::string(name) == kHelpEventName) root = e;
    }
    if (!root) return;   // reported with the list
    HelpCases cases;
    collectCases(*root, cases);

    const std::vector<PackTables::Row>& rows = m_tables.helpRows();
    auto require = [&](int number, const std::string& who, const std::string& where, int line) {
        if (cases.lines.count(number)) return;
        if (cases.hasDefault) {
            add(where, line, Severity::Warning,
                who + " opens help " + std::to_string(number) + ", which has no case of its own in " + file +
                    ": it shows the 場合外 page");
        } else {
            add(where, line, Severity::Error,
                who + " opens help " + std::to_string(number) + ", which has no case in " + file +
                    ": the page ends before it shows anything");
        }
    };
    for (int number : pageNumbers(rows))
        require(number, "the help list's row " + std::to_string(number) + " (" + field(rows[number], "名前") + ")",
                "other/helpdata.tg", 0);
    for (const auto& [name, value] : m_tables.definitionsOfKind("ヘルプＩＤ")) {
        if (!StringUtil::isIntegerString(value)) {
            add("other/dinedata.tg", 0, Severity::Error, "the help definition " + name + " is \"" + value +
                                                            "\", not a help number");
            continue;
        }
        const int number = StringUtil::intValue(value);
        if (number < 0 || number >= static_cast<int>(rows.size())) {
            add("other/dinedata.tg", 0, Severity::Error,
                "the help definition " + name + " names help " + value + ", past the help table's " +
                    std::to_string(rows.size()) + " rows: its help state cannot be kept");
            continue;
        }
        require(number, "the help definition " + name, "other/dinedata.tg", 0);
    }
}

void ScriptLint::lintGlossaryExplanations()
{
    if (!m_font || m_font->glyphCount() == 0) return;
    const float room = kExplanationRight - kExplanationLeft;
    const std::vector<PackTables::Row>& rows = m_tables.yougoRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string flag = field(rows[i], "有効フラグ");
        if (!StringUtil::isIntegerString(flag) || StringUtil::intValue(flag) == 0) continue;
        std::string explanation = field(rows[i], "内容");
        if (explanation.empty() || explanation == kNone) continue;
        explanation = StringUtil::replaceString(explanation, "&lt;", "<");
        explanation = StringUtil::replaceString(explanation, "&gt;", ">");
        explanation = StringUtil::replaceString(explanation, "<br/>", "\n");
        for (const std::string& line : StringUtil::componentsSeparatedByString(explanation, "\n")) {
            const float width = m_font->lineWidth(line) * kExplanationScale;
            if (width <= room) continue;
            char points[64];
            std::snprintf(points, sizeof points, "%.1f points wide; the plate shows %.0f", width, std::floor(room));
            add("other/yougodata.tg", 0, Severity::Error,
                "the explanation of glossary row " + std::to_string(i) + " (" + field(rows[i], "名前") +
                    ") has the line \"" + line + "\", " + points + ", so its end is cut: break it with <br/>");
        }
    }
}
