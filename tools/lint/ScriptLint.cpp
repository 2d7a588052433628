/*
 * Checks a built pack of story scripts and collects findings, each with a file, a line and a
 * severity. The run loads the new-game store and the window font, then takes the scripts one by
 * one: each subevent is checked element by element, then assembled through Event so its pages can
 * be measured, then reduced to call and jump edges. The defined names, edges and absent asset
 * kinds gathered on the way feed the checks over the whole pack, which must therefore come after
 * the last script. A number that only a running game knows is passed over, not reported.
 */
#include "ScriptLint.hpp"

#include "MarkTables.hpp"
#include "PackEventContext.hpp"
#include "TextLineSource.hpp"
#include "engine/render/Image.hpp"
#include "engine/resources/FileUtils.hpp"
#include "story/script/Event.hpp"
#include "story/script/EventCommand.hpp"
#include "story/script/EventUtil.hpp"
#include "story/script/StringUtil.hpp"
#include "story/script/MultiString.hpp"
#include "story/script/StoryAssets.hpp"
#include "engine/base/Utf8.hpp"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// The subevents the program starts by name; a pack without one of them loses that flow.
const char* const kFixedSubEvents[] = {
    "イベント・データ初期化", "イベント・序章",
    "イベント・朱雀ルート前編", "イベント・白虎ルート前編", "イベント・玄武ルート前編", "イベント・青龍ルート前編",
    "イベント・麒麟ルート前編", "イベント・師匠ルート前編", "イベント・鳳凰ルート前編",
    "イベント・朱雀ルート後編", "イベント・白虎ルート後編", "イベント・玄武ルート後編", "イベント・青龍ルート後編",
    "イベント・麒麟ルート後編", "イベント・師匠ルート後編", "イベント・鳳凰ルート後編",
    "イベント・システム_想い出_想い出イベント再生", "イベント・システム_進行_ストーリー開始",
    "イベント・システム_プレイ終了後", "イベント・チュートリアル_プロローグ終了", "イベント・チュートリアル_前編終了",
    "イベント・チュートリアル_シナリオ解禁_師匠", "イベント・チュートリアル_シナリオ解禁_鳳凰",
    "イベント・ヘルプ_操作説明",
};

// Attributes whose values the commands evaluate as expressions.
const char* const kExpressionAttributes[] = {"値", "音量", "輝度", "画像", "話者", "表情"};

std::string ownText(const tinyxml2::XMLElement& element)
{
    // GetText gives null when the element does not start with text, for instance when a child
    // element comes first, so an empty result stands for a missing operand as well as a blank one.
    // Text that follows a child element is not part of the result.
    const char* text = element.GetText();
    return StringUtil::stringByTrimmingCharacters(text ? text : "");
}

// The story text window: three lines, 340 points wide, drawn at 0.49 of the font's size.
constexpr float kWindowWidth = 340;
constexpr float kWindowFontScale = 0.49f;
constexpr std::size_t kWindowLines = 3;

// The choices panel: at most four answers, each caption drawn at 0.49 from 20 points into its
// button picture, which is shown at 0.375.
constexpr int kMaxAnswers = 4;
constexpr const char* kAnswerButton = "ui/ui_ev_tap_bg_off.pg";
constexpr float kAnswerButtonScale = 0.375f;
constexpr float kAnswerCaptionX = 20;
constexpr float kAnswerFontScale = 0.49f;
// The message in checkTransformation spells this range out as "1-5", so the two must change
// together.
constexpr int kTransformationCount = 5;

// The walk's context for measuring: a variable only a running game knows (the walk reads it as
// its own path) is measured as nothing, since its width cannot be known here; the heroine's
// names are measured as a new story gives them.
class MeasuringContext : public PackEventContext {
public:
    using PackEventContext::PackEventContext;
    std::optional<std::string> getGameDataObject(const std::string& expression,
                                                 const EventParameters& parameters) override
    {
        std::optional<std::string> value = PackEventContext::getGameDataObject(expression, parameters);
        // A dot is the sign of a value that came back as its own path. Such a value becomes an
        // empty text, while none is passed on as none, so the caller can still tell an expression
        // without a value from one that is merely not measured.
        if (value && StringUtil::isFindString(*value, ".")) return std::string();
        return value;
    }
};

// A decimal number as the wait reads it (tenths of a second, a fraction allowed).
bool isDecimal(const std::string& text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the whole text must have been
    // consumed: "2.5" passes, while "2.5s" stops at the "s" and fails. A leading blank or plus
    // sign fails as well.
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The first element named `name` inside `element`, at any depth.
const tinyxml2::XMLElement* findInside(const tinyxml2::XMLElement& element, const char* name)
{
    // The search goes depth first in document order: a child is tested before its content, and its
    // content before its next sibling, so the result is the match that starts earliest in the
    // file. The starting element itself is not tested, which lets checkNestedBranches look for a
    // 条件実行 inside another one.
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (std::string_view(child->Name()) == name) return child;
        if (const tinyxml2::XMLElement* deeper = findInside(*child, name)) return deeper;
    }
    return nullptr;
}

// The figure code's kind is its first of 8 digits; 5 is a face beside the window.
bool isFaceCode(int code) { return code / 10000000 == 5; }

// A line as a finding quotes it: a long one (a pasted chapter) by its start only.
std::string quoted(const std::string& line)
{
    constexpr int kQuotedCharacters = 40;
    // The limit counts characters, and the cut is turned into a byte offset, because a Japanese
    // character takes three bytes in UTF-8 and a cut at byte 40 could fall inside one. A line of
    // exactly 40 characters is still quoted whole.
    if (MultiString::characterCount(line) <= kQuotedCharacters) return "\"" + line + "\"";
    return "\"" + line.substr(0, MultiString::byteOffsetOfCharacter(line, kQuotedCharacters)) + "…\"";
}

// The line as the window draws it: a trailing "。" or "、" is never drawn.
std::string shownLine(std::string line)
{
    // Each pass takes off one mark and then tests for both again, so "はい。、" loses "、", then "。",
    // and ends as "はい". The marks are several bytes long, so their size in bytes is removed, not
    // one character. A line made only of such marks ends empty and returns there.
    for (;;) {
        if (StringUtil::isHasSuffix(line, "。")) line.resize(line.size() - std::string_view("。").size());
        else if (StringUtil::isHasSuffix(line, "、")) line.resize(line.size() - std::string_view("、").size());
        else return line;
    }
}

} // namespace

int ScriptLint::count(Severity severity) const
{
    return static_cast<int>(std::count_if(m_findings.begin(), m_findings.end(),
                                          [&](const Finding& f) { return f.severity == severity; }));
}

std::string ScriptLint::format(const Finding& f)
{
    const char* kind = f.severity == Severity::Error ? "error" : f.severity == Severity::Warning ? "warning" : "note";
    std::string place = f.line > 0 ? f.file + ":" + std::to_string(f.line) : f.file;
    return place + ": " + kind + ": " + f.message;
}

void ScriptLint::add(const std::string& file, int line, Severity severity, std::string message)
{
    m_findings.push_back({file, line, severity, std::move(message)});
}

void ScriptLint::loadFont()
{
    const std::string name = "testFont.fnt";
    std::string problem;
    // A missing font is only a note, while a font that loads with a problem is an error. The width
    // and glyph checks return early when there is no font or it has no glyphs; without that, one
    // bad font would bring a finding for nearly every character of the story.
    m_font = WindowFont::load(m_tables.packDir() + "/" + name, problem);
    if (!m_font) add(name, 0, Severity::Note, "not generated yet: the widths of the story's lines not checked");
    else if (!problem.empty()) add(name, 0, Severity::Error, problem + ", so no line of the story can be drawn");
}

void ScriptLint::run()
{
    for (const std::string& problem : m_tables.problems()) add("other", 0, Severity::Error, problem);
    // The store must exist before the first script is checked, since checkStored and
    // checkNumberOperand ask it which fields a new game has. Without it checkStored would report
    // nothing, and checkNumberOperand would report every path it is given.
    m_store.emplace(m_tables.packDir());
    loadFont();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_tables.packDir() + "/story", error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".tg")
            m_files.push_back("story/" + entry.path().filename().string());
    }
    // When the directory cannot be opened, the iterator starts at its end, so the loop above runs
    // no round and the failure shows only in `error`. The later checks then still run, on an empty
    // list of files.
    if (error) add("story", 0, Severity::Error, "cannot list the scripts: " + error.message());
    // The order in which a directory is listed is unspecified, so sorting keeps the findings in
    // the same order from one run and one machine to the next.
    std::sort(m_files.begin(), m_files.end());
    for (const std::string& file : m_files) lintFile(file);
    // From here on the checks need the results of all scripts: lintSubEventList compares the
    // listed names with m_defined, and lintCycles follows m_flow from one script into another. Run
    // earlier, they would report subevents as absent and miss cycles that pass through a script
    // not read yet.
    lintSubEventList();
    lintCycles();
    lintVoices();
    lintTalkLists();
    lintGalleryList();
    lintHelp();
    lintGlossaryExplanations();
    // These counts grow with each call of requireAsset, also from lintVoices, so they are written
    // out last. A kind of asset that is absent as a whole gives one note with its number of
    // references in place of an error for each reference.
    for (const auto& [kind, references] : m_uncheckedAssets) {
        add(kind + "*", 0, Severity::Note, "not generated yet: " + std::to_string(references) +
                                               " reference(s) to it not checked");
    }
}

void ScriptLint::lintFile(const std::string& relativePath)
{
    std::optional<std::string> text = engine::FileUtils::shared().readText(m_tables.packDir() + "/" + relativePath);
    if (!text) {
        add(relativePath, 0, Severity::Error, "cannot read the script");
        return;
    }
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // The length is passed along, so the parser does not depend on a terminating zero. An empty
    // script also ends here, since the parser treats an empty document as an error.
    if (document.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
        add(relativePath, document.ErrorLineNum(), Severity::Error, std::string("does not parse: ") + document.ErrorName());
        return;
    }
    // The entry is made even if the script turns out to define no subevent. That lets
    // lintSubEventList tell a script without the listed subevent from a script that has no entry
    // at all.
    std::set<std::string>& defined = m_defined[relativePath];
    bool first = true;
    for (const tinyxml2::XMLNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        if (const tinyxml2::XMLText* stray = node->ToText()) {
            if (!StringUtil::stringByTrimmingCharacters(stray->Value()).empty())
                add(relativePath, node->GetLineNum(), Severity::Warning, "text outside any サブイベント is never shown");
            continue;
        }
        const tinyxml2::XMLElement* root = node->ToElement();
        if (!root) continue;
        if (std::string(root->Name()) != "サブイベント") {
            // Only the wording depends on the position: a wrong first element is described as
            // stopping the whole file, a later one as concerning itself alone. Comments and blank
            // text before it do not count, since `first` changes only when an element is met.
            add(relativePath, root->GetLineNum(), Severity::Error,
                first ? std::string("the first element is <") + root->Name() + ">, so no subevent of this file loads"
                      : std::string("top-level <") + root->Name() + "> is not a サブイベント and never runs");
            first = false;
            continue;
        }
        first = false;
        const char* nameAttribute = root->Attribute("名前");
        std::string name = nameAttribute ? nameAttribute : "";
        if (name.empty()) {
            add(relativePath, root->GetLineNum(), Severity::Error, "サブイベント without 名前 can never be loaded");
            continue;
        }
        // A second definition is skipped whole, not just reported. Its calls and jumps would
        // otherwise enter m_flow under the same name as the first one's, and lintCycles could find
        // a cycle through a body that never loads.
        if (!defined.insert(name).second) {
            add(relativePath, root->GetLineNum(), Severity::Warning, "subevent " + name + " is defined again; only the first loads");
            continue;
        }
        Scope scope{relativePath, {}};
        for (const char* attribute : {"引数1", "引数2"}) {
            if (const char* parameter = root->Attribute(attribute)) scope.parameters.insert(parameter);
        }
        // The subevent's own element gets only this check here, because lintElement would take it
        // for a サブイベント nested in another. Its children go through lintElement, which repeats the
        // check for the text at each deeper level.
        checkMergedPages(*root, relativePath);
        for (const tinyxml2::XMLElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
            lintElement(*child, scope);
        // This reads the script a second time, through Event, because the tree parsed above knows
        // nothing of how texts and commands are joined into pages.
        lintRuns(relativePath, name);
        collectFlow(*root, name, relativePath);
    }
}

void ScriptLint::lintElement(const tinyxml2::XMLElement& element, const Scope& scope)
{
    const std::string name = element.Name();
    const kEventFunctionID id = EventUtil::getFunctionNameToID(name);
    const int line = element.GetLineNum();
    if (id == kEventFunctionID::Unknown) {
        add(scope.file, line, Severity::Error, "unknown command <" + name + ">");
    } else if (id == kEventFunctionID::SubEvent) {
        add(scope.file, line, Severity::Error, "a サブイベント inside a subevent ends the walk there");
    }
    const std::string value = ownText(element);
    // Only the operand and asset checks need the command's table entry. An element without one
    // still has its attributes and children checked below, so one misspelt name does not hide the
    // problems inside it.
    if (const EventCommand* command = EventCommand::find(id)) {
        checkOperand(element, *command, value, scope);
        checkAssets(element, *command, value, scope);
    }
    if (const char* target = element.Attribute("変数名")) {
        checkExpression(target, element, scope, true);
        if (id == kEventFunctionID::Subtraction) {
            for (const std::string& parameter : scope.parameters) {
                // The argument is searched with its brackets, so an argument named A matches the
                // index [A] but not a longer index name that merely contains it.
                if (StringUtil::isFindString(target, "[" + parameter + "]"))
                    add(scope.file, line, Severity::Error,
                        "減算 stores without the subevent's arguments, so index " + parameter + " would read 0 there");
            }
        }
    }
    for (const char* attribute : kExpressionAttributes) {
        if (const char* expression = element.Attribute(attribute)) checkExpression(expression, element, scope, false);
    }
    if (id == kEventFunctionID::Case && element.Attribute("値")) {
        // The comparison is with the direct parent only. A 場合 without 値 is left alone here, as it
        // is inside a 選択肢実行, where the branch belongs to an answer and not to a compared value.
        const tinyxml2::XMLElement* parent = element.Parent() ? element.Parent()->ToElement() : nullptr;
        if (!parent || EventUtil::getFunctionNameToID(parent->Name()) != kEventFunctionID::CaseExe)
            add(scope.file, line, Severity::Error,
                "場合 with 値 outside a 場合別実行 has nothing to compare with, so it always runs");
    }
    checkNestedBranches(element, scope);
    checkMergedPages(element, scope.file);
    if (id == kEventFunctionID::SelectionExe) {
        // Going backwards, nodes that are neither elements nor text, such as comments, are passed
        // over, so a remark after the last 場合 does no harm. Text after it does count, and leaves
        // no last element to accept.
        const tinyxml2::XMLNode* last = element.LastChild();
        while (last && !last->ToElement() && !last->ToText()) last = last->PreviousSibling();
        const tinyxml2::XMLElement* lastElement = last ? last->ToElement() : nullptr;
        if (!lastElement || std::string(lastElement->Name()) != "場合")
            add(scope.file, line, Severity::Error, "選択肢実行 must end with a 場合");
        int answers = 0;
        for (const tinyxml2::XMLElement* c = element.FirstChildElement("場合"); c; c = c->NextSiblingElement("場合")) {
            for (const tinyxml2::XMLElement* a = c->FirstChildElement("選択肢"); a; a = a->NextSiblingElement("選択肢")) {
                // The count runs on across all 場合 of this choice, since their answers share one
                // panel. The finding is added only when the count reaches exactly five, so seven
                // answers give one finding, at the fifth, and not three.
                if (++answers != kMaxAnswers + 1) continue;
                add(scope.file, a->GetLineNum(), Severity::Error,
                    "a fifth 選択肢: the choices panel shows " + std::to_string(kMaxAnswers) + " answers, so \"" +
                        ownText(*a) + "\" and any after it are never offered");
            }
        }
    }
    if (id == kEventFunctionID::AddTransformation) checkTransformation(element, scope);
    if (id == kEventFunctionID::Substitute) checkNextStory(element, scope);

    // The scope is handed down unchanged: the subevent's arguments can be used at any depth, so a
    // nested element must not report them as unknown names.
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        lintElement(*child, scope);
}

void ScriptLint::checkOperand(const tinyxml2::XMLElement& element, const EventCommand& command,
                              const std::string& value, const Scope& scope)
{
    using Operand = EventCommand::Operand;
    const int line = element.GetLineNum();
    switch (command.operand) {
    case Operand::None:
    case Operand::Literal:
    case Operand::Path:   // checked as an asset
        return;
    case Operand::SubEvent:
        // The name is looked up as written, without being evaluated, so an empty or computed name
        // is reported too. Whether the listed subevent is really defined in its script is left to
        // lintSubEventList.
        if (!m_tables.findSubEvent(value))
            add(scope.file, line, Severity::Error, "calls subevent " + value + ", which is not in other/eventlist.tg");
        for (const char* attribute : {"引数1", "引数2"}) {
            if (const char* argument = element.Attribute(attribute)) checkExpression(argument, element, scope, false);
        }
        return;
    case Operand::Check:
        checkCheck(element, scope);
        return;
    case Operand::Speaker:
    case Operand::Tenths:
        // Both calls accept an empty value and return at once. The first checks names and indexes,
        // the second whether the value can end up as a number at all.
        checkExpression(value, element, scope, false);
        checkNumberOperand(element, command, value, scope);
        return;
    case Operand::Expression:
    case Operand::GlossaryWord:
    case Operand::RubyWord:
    case Operand::Effect:
    case Operand::Background:
    case Operand::SoundName:
        break;
    }
    // An empty operand is no finding for these kinds. Background and SoundName get only the
    // expression check below; the picture or sound they lead to is looked up in checkAssets.
    if (value.empty()) return;
    checkExpression(value, element, scope, false);
    const bool glossary = command.operand == Operand::GlossaryWord;
    if (glossary || command.operand == Operand::RubyWord) {
        if (std::optional<int> wordId = staticNumber(value, scope)) {
            std::optional<std::string> word = glossary ? m_tables.yougoName(*wordId) : m_tables.rubyName(*wordId);
            // A row may exist and still give no usable word, so a missing row, an empty name and
            // the filler "なし" are treated alike. When the number depends on an argument or a
            // variable, staticNumber gives none and the lookup is not made.
            if (!word || word->empty() || *word == "なし")
                add(scope.file, line, Severity::Error,
                    std::string(glossary ? "glossary word " : "ruby word ") + std::to_string(*wordId) +
                        " has no row with a 名前, so the text would show a placeholder or nothing");
        }
    }
    if (command.operand == Operand::Effect) {
        if (auto n = staticNumber(value, scope); n && !m_tables.effectRow(*n))
            add(scope.file, line, Severity::Error,
                "effect " + std::to_string(*n) + " has no row in other/effectdata.tg");
    }
}

void ScriptLint::checkTransformation(const tinyxml2::XMLElement& element, const Scope& scope)
{
    const int line = element.GetLineNum();
    const char* target = element.Attribute("対象");
    if (!target) {
        add(scope.file, line, Severity::Error, "変化加算 without 対象 adds to no transformation");
        return;
    }
    // The range is tested only when the number is known beforehand. An argument or a variable
    // gives none here and passes without a finding, whereas a missing attribute has already been
    // reported above.
    std::optional<int> type = staticNumber(target, scope);
    if (type && (*type < 1 || *type > kTransformationCount))
        add(scope.file, line, Severity::Error,
            "変化加算 対象 " + std::to_string(*type) + " is no transformation (1-5), so nothing is added");
}

void ScriptLint::checkNextStory(const tinyxml2::XMLElement& element, const Scope& scope)
{
    const char* target = element.Attribute("変数名");
    // Only an assignment written directly to this path is looked at. Without a story table the
    // check is left out, since every number would then seem to have no row.
    if (!target || std::string_view(target) != "進行状況.次ストーリー" || !m_tables.hasStories()) return;
    std::optional<int> story = staticNumber(ownText(element), scope);
    if (story && !m_tables.storyRow(*story))
        add(scope.file, element.GetLineNum(), Severity::Error,
            "next story " + std::to_string(*story) +
                " has no row in other/storydata.tg, so no title card can introduce it");
}

void ScriptLint::checkAnswerWidth(const std::string& file, const EventElement& record, int line)
{
    if (!m_font || m_font->glyphCount() == 0) return;
    if (!m_answerRoom) {
        auto button = engine::Image::fromFile(m_tables.packDir() + "/" + kAnswerButton);
        // The room is worked out once and kept. For a picture 600 pixels wide it is 600 × 0.375 −
        // 20 = 205 points, and a caption 420 units wide in the font takes 420 × 0.49 = 205.8
        // points, so it is reported. A missing picture is kept as −1, which skips the later
        // answers and lets the note below appear only once.
        m_answerRoom = button ? static_cast<float>(button->width()) * kAnswerButtonScale - kAnswerCaptionX : -1.0f;
        if (!button) add(kAnswerButton, 0, Severity::Note, "not generated yet: the widths of the answers not checked");
    }
    if (*m_answerRoom < 0) return;
    const std::string caption = StringUtil::stringByTrimOrvCharacters(record.getValue());
    const float width = m_font->lineWidth(caption) * kAnswerFontScale;
    if (width <= *m_answerRoom) return;
    char points[64];
    std::snprintf(points, sizeof points, "%.1f points wide; its button leaves %.1f", width, *m_answerRoom);
    add(file, line, Severity::Error,
        "answer \"" + caption + "\" is " + points + ", so its end runs off the button: shorten it");
}

void ScriptLint::checkCheck(const tinyxml2::XMLElement& element, const Scope& scope)
{
    const tinyxml2::XMLNode* parent = element.Parent();
    // For an element, Value() is its name. A parent that is not an element gives an empty name,
    // which matches none of the three and so brings the warning.
    const std::string parentName = parent && parent->ToElement() ? parent->Value() : "";
    if (parentName != "条件" && parentName != "論理積" && parentName != "論理和")
        add(scope.file, element.GetLineNum(), Severity::Warning, "調査 outside 条件, 論理積 or 論理和 does nothing");
    std::vector<std::string> parts = StringUtil::componentsSeparatedByString(ownText(element), " ");
    static const std::set<std::string> operators = {"==", "!=", "=!", ">=", "<=", ">", "<"};
    // The part count is tested first, so parts[1] is read only when it exists, and the return
    // below keeps parts[2] within range for the four checks after it. "=!" is accepted beside
    // "!=".
    if (parts.size() != 3 || !operators.count(parts[1])) {
        add(scope.file, element.GetLineNum(), Severity::Error,
            "調査 needs \"A OP B\" with single spaces and OP one of == != =! >= <= > <; it reads false");
        return;
    }
    // The two kinds of check complete each other: checkExpression looks at the names and indexes
    // an expression is written with, checkStored at whether the store has a field at that path.
    // Either side of the comparison may be a path, so both sides get both.
    checkExpression(parts[0], element, scope, false);
    checkExpression(parts[2], element, scope, false);
    checkStored(parts[0], element, scope);
    checkStored(parts[2], element, scope);
}

void ScriptLint::checkStored(const std::string& expression, const tinyxml2::XMLElement& element, const Scope& scope)
{
    if (expression.empty() || scope.parameters.count(expression) || (expression[0] >= '0' && expression[0] <= '9'))
        return;
    // The comparison is true only when the store gives a definite false. An answer of none, for a
    // name that is not a path or a table the pack lacks, is not equal to false and stays without a
    // finding.
    if (m_store && m_store->reads(expression, scope.parameters) == false)
        add(scope.file, element.GetLineNum(), Severity::Error,
            "調査 reads " + expression + ", a field the store does not have, so it compares nothing");
}

void ScriptLint::checkNumberOperand(const tinyxml2::XMLElement& element, const EventCommand& command,
                                    const std::string& value, const Scope& scope)
{
    if (value.empty() || scope.parameters.count(value) || StringUtil::isHasPrefix(value, "乱数")) return;
    const bool tenths = command.operand == EventCommand::Operand::Tenths;
    // Only a wait may carry a fraction, so "2.5" counts as a number for Tenths but not for
    // Speaker, which must be a whole number.
    auto isNumber = [&](const std::string& text) { return tenths ? isDecimal(text) : StringUtil::isIntegerString(text); };
    if (isNumber(value)) return;
    std::string meaning = value;
    // A value with a dot is taken as a path already. Any other is looked up once: a name defined
    // as "3" is a number and passes, a name defined as a path goes on to the store under that
    // path, and a name without a definition keeps its own text, which then counts as not stored.
    if (!StringUtil::isFindString(value, ".")) {
        std::optional<std::string> definition = m_tables.findDefinition(value);
        if (definition && isNumber(*definition)) return;
        if (definition) meaning = *definition;
    }
    std::optional<bool> stored =
        StringUtil::isFindString(meaning, ".") && m_store ? m_store->reads(meaning, scope.parameters) : false;
    // Both true and none end the check here, so the error is left for the values that are surely
    // neither a number nor a stored field.
    if (stored != false) return;   // a variable the store has, or one that cannot be told
    const std::string what = tenths ? "a number or a variable the store has, so it waits 0 s"
                                    : "a number, a known name or a variable the store has, so it is read as "
                                      "0, the heroine";
    add(scope.file, element.GetLineNum(), Severity::Error,
        std::string(command.name) + " \"" + value + "\" is not " + what);
}

void ScriptLint::checkMergedPages(const tinyxml2::XMLNode& parent, const std::string& file)
{
    constexpr std::string_view kBlockMark = "■";
    // Only the text directly below `parent` is read. Each text node is judged alone, because a
    // command between two texts separates them, and that is one of the two remedies the message
    // offers.
    for (const tinyxml2::XMLNode* node = parent.FirstChild(); node; node = node->NextSibling()) {
        const tinyxml2::XMLText* text = node->ToText();
        if (!text) continue;
        const std::string_view value = text->Value();
        for (std::size_t mark = value.find(kBlockMark); mark != std::string_view::npos;
             mark = value.find(kBlockMark, mark + 1)) {
            // Blanks and line breaks after the mark are allowed; anything else counts as following
            // text, including a full-width space, which is not in this set. If only blanks are
            // left there can be no further mark either, so the loop stops.
            const std::size_t next = value.find_first_not_of(" \t\r\n", mark + kBlockMark.size());
            if (next == std::string_view::npos) break;
            const int line = textStartLine(*text) + static_cast<int>(std::count(value.begin(), value.begin() + next, '\n'));
            add(file, line, Severity::Error,
                "this text follows a ■ in the same run of text, so it joins the page before it (one page, "
                "indented): end that page with ▼, or put a command between");
        }
    }
}

void ScriptLint::checkNestedBranches(const tinyxml2::XMLElement& element, const Scope& scope)
{
    const kEventFunctionID id = EventUtil::getFunctionNameToID(element.Name());
    // The result a branch leaves is the event's one: a 条件実行 nested in a taken branch replaces
    // it, and a false one lets the next 他条件実行 of the outer chain run too.
    if (id == kEventFunctionID::ConditionExe || id == kEventFunctionID::ElseConditionExe) {
        const tinyxml2::XMLElement* next = element.NextSiblingElement();
        // The leftover result matters only if the very next element reads it, so a branch without
        // a 他条件実行 right after it may nest conditions freely.
        if (!next || EventUtil::getFunctionNameToID(next->Name()) != kEventFunctionID::ElseConditionExe) return;
        // Any depth counts, and the first nested one is enough for the message. The finding stands
        // at the following 他条件実行, as that is the part that runs unexpectedly.
        if (const tinyxml2::XMLElement* nested = findInside(element, "条件実行"))
            add(scope.file, next->GetLineNum(), Severity::Warning,
                "this 他条件実行 also runs after the branch at line " + std::to_string(element.GetLineNum()) +
                    " ran when the 条件実行 nested in it at line " + std::to_string(nested->GetLineNum()) +
                    " ends false; call the nested part as a subevent, which keeps a result of its own");
        return;
    }
    // Likewise the match of a 場合: a 場合別実行 nested in a matching 場合 clears it, and the outer
    // 場合外 runs too.
    if (id != kEventFunctionID::CaseExe) return;
    const tinyxml2::XMLElement* otherwise = element.FirstChildElement("場合外");
    if (!otherwise) return;
    for (const tinyxml2::XMLElement* c = element.FirstChildElement("場合"); c; c = c->NextSiblingElement("場合")) {
        const tinyxml2::XMLElement* nested = findInside(*c, "場合別実行");
        if (!nested) continue;
        add(scope.file, otherwise->GetLineNum(), Severity::Warning,
            "this 場合外 also runs after the 場合 at line " + std::to_string(c->GetLineNum()) + " matched, since the "
                "場合別実行 nested in it at line " + std::to_string(nested->GetLineNum()) +
                " starts a match of its own; call the nested part as a subevent");
        // One warning is enough for this 場合外, so the first 場合 with a nested match ends the check,
        // even if later ones nest one too.
        return;
    }
}

void ScriptLint::checkExpression(const std::string& expression, const tinyxml2::XMLElement& element,
                                 const Scope& scope, bool isTarget)
{
    const int line = element.GetLineNum();
    // Arguments come first because they hide definitions of the same name: what they stand for is
    // set by the caller, so nothing more can be said about them here.
    if (expression.empty() || scope.parameters.count(expression)) return;
    if (expression[0] >= '0' && expression[0] <= '9') return;
    if (expression == "主人公呼び名()" || expression == "主人公姓名()" || StringUtil::isHasPrefix(expression, "乱数")) return;
    if (StringUtil::isFindString(expression, ".")) {
        // A path to read may have any number of parts, but a target must split at the dot into
        // exactly two: "主要キャラ[1].縁" gives two and passes, "A.B.C" gives three and is reported.
        if (isTarget && StringUtil::componentsSeparatedByString(expression, ".").size() != 2)
            add(scope.file, line, Severity::Error, "target " + expression + " is not CATEGORY.FIELD");
        checkIndexes(expression, element, scope);
        return;
    }
    std::string_view kind = EventUtil::getDefinitionToKind(expression);
    // A name that belongs to a known kind of definition must be defined. Any other name could be
    // plain text when it is read, so it is accepted without a finding, but as a target it must
    // lead somewhere, which the last test sees to.
    if (!kind.empty()) {
        if (!m_tables.findDefinition(expression))
            add(scope.file, line, Severity::Error,
                "definition " + expression + " is not in other/dinedata.tg under " + std::string(kind));
        return;
    }
    if (isTarget && !m_tables.findDefinition(expression))
        add(scope.file, line, Severity::Error, "target " + expression + " is neither a path nor a definition");
}

void ScriptLint::checkIndexes(const std::string& path, const tinyxml2::XMLElement& element, const Scope& scope)
{
    // Each opening bracket is looked at in turn, so a path with two indexes has both checked. An
    // unclosed one ends the check, since no index can be cut out of the rest.
    for (size_t open = path.find('['); open != std::string::npos; open = path.find('[', open + 1)) {
        size_t close = path.find(']', open);
        if (close == std::string::npos) {
            add(scope.file, element.GetLineNum(), Severity::Error, "unclosed [ in " + path);
            return;
        }
        std::string index = path.substr(open + 1, close - open - 1);
        if (index.empty() || StringUtil::isIntegerString(index) || scope.parameters.count(index)) continue;
        if (StringUtil::isHasPrefix(index, "イベントID取得")) {
            // The name is what stands between the parentheses, without its quotation marks. If the
            // parentheses are missing the name is empty, and it is then looked up and reported
            // like any other unlisted one.
            std::string named = StringUtil::replaceString(
                StringUtil::stringByEncloseCharacters(index, "(", ")").value_or(""), "\"", "");
            if (!m_tables.findSubEvent(named))
                add(scope.file, element.GetLineNum(), Severity::Error, "イベントID取得 names " + named + ", which is not in other/eventlist.tg");
            continue;
        }
        if (!m_tables.findDefinition(index))
            add(scope.file, element.GetLineNum(), Severity::Error,
                "index " + index + " in " + path + " is neither a number, an argument nor a definition (it would read 0)");
    }
}

std::optional<int> ScriptLint::staticNumber(const std::string& expression, const Scope& scope) const
{
    // None means that the number cannot be told before the game runs, and callers then skip their
    // check. An argument is therefore ruled out before the definitions are asked, or a definition
    // that happens to share its name would give a wrong number.
    if (scope.parameters.count(expression)) return std::nullopt;
    std::string value = expression;
    if (!StringUtil::isIntegerString(value)) {
        // Just one step is followed: a definition whose text is "3" gives 3, while one that names
        // a path or another definition gives none.
        std::optional<std::string> definition = m_tables.findDefinition(value);
        if (!definition || !StringUtil::isIntegerString(*definition)) return std::nullopt;
        value = *definition;
    }
    return StringUtil::intValue(value);
}

bool ScriptLint::hasAssetKind(const std::string& kindPrefix)
{
    auto cached = m_assetKinds.find(kindPrefix);
    if (cached != m_assetKinds.end()) return cached->second;
    const std::filesystem::path prefix = m_tables.packDir() + "/" + kindPrefix;
    // A prefix that ends in a slash, as in "ui/", has an empty file name part and its directory as
    // parent, so any entry in that directory makes the kind present. Otherwise an entry must begin
    // with the name part. A directory that does not exist lists nothing and counts as absent.
    const std::string namePrefix = prefix.filename().string();
    bool present = false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(prefix.parent_path(), error)) {
        if (entry.path().filename().string().rfind(namePrefix, 0) == 0) {
            present = true;
            break;
        }
    }
    // The answer is kept for the whole run, as the same few kinds are asked for by many references
    // and each answer may mean listing a directory.
    m_assetKinds[kindPrefix] = present;
    return present;
}

void ScriptLint::requireAsset(const std::string& path, const std::string& kindPrefix, const std::string& file, int line)
{
    // The name is tested before it is joined to the pack's directory, because a script may spell
    // out a path freely and one with ".." could otherwise be answered by a file elsewhere.
    if (!engine::FileUtils::isSafeRelativeName(path)) {
        add(file, line, Severity::Error, "asset path " + path + " climbs out of the pack");
        return;
    }
    if (!hasAssetKind(kindPrefix)) {
        ++m_uncheckedAssets[kindPrefix];
        return;
    }
    if (!std::filesystem::is_regular_file(m_tables.packDir() + "/" + path))
        add(file, line, Severity::Error, "the pack has no " + path);
}

void ScriptLint::checkAssets(const tinyxml2::XMLElement& element, const EventCommand& command,
                             const std::string& value, const Scope& scope)
{
    using Operand = EventCommand::Operand;
    const int line = element.GetLineNum();
    if (command.operand == Operand::Path) {
        // The part up to and including the first slash serves as the kind: "ui/a.png" gives "ui/".
        // A value without a slash is not taken as a path and is left unchecked.
        if (!value.empty() && StringUtil::isFindString(value, "/"))
            requireAsset(value, value.substr(0, value.find('/') + 1), scope.file, line);
        return;
    }
    if (!command.asset) return;
    const AssetPattern& pattern = *command.asset;
    // For such a command the asset number stands in an attribute and not in the text, so the text
    // is not looked at, even if the attribute is missing or cannot be told.
    if (!command.assetAttribute.empty()) {
        const char* attribute = element.Attribute(std::string(command.assetAttribute).c_str());
        if (auto n = attribute ? staticNumber(attribute, scope) : std::nullopt)
            requireAsset(pattern.path(*n), std::string(pattern.kindPrefix()), scope.file, line);
        return;
    }
    if (value.empty()) return;
    if (command.operand == Operand::SoundName) {
        // Footsteps that follow the background, or a name passed in, are only known in the game.
        if (StringUtil::isFindString(value, "背景依存") || scope.parameters.count(value)) return;
        // A sound may be written by its defined name or directly by its file's name, so a text
        // without a definition is used as it stands.
        const std::string name = m_tables.findDefinition(value).value_or(value);
        requireAsset(pattern.path(name), std::string(pattern.kindPrefix(name)), scope.file, line);
        return;
    }
    std::optional<int> n = staticNumber(value, scope);
    if (!n) return;
    if (command.operand == Operand::Background) {
        const PackTables::Row* row = m_tables.backgroundRow(*n);
        // With no row the iterator is only a blank of the right type. It is never compared, since
        // the condition below tests the row first and stops there.
        auto picture = row ? row->find("表示CG") : PackTables::Row::const_iterator();
        if (!row || picture == row->end() || !StringUtil::isIntegerString(picture->second)) {
            add(scope.file, line, Severity::Error, "background " + std::to_string(*n) + " has no 表示CG picture number");
            return;
        }
        // The script's number is that of a table row, and the picture has a number of its own, so
        // `n` is replaced before the path is built: background 12 whose row says 表示CG 34 needs
        // picture 34.
        n = StringUtil::intValue(picture->second);
    }
    requireAsset(pattern.path(*n), std::string(pattern.kindPrefix()), scope.file, line);
}

void ScriptLint::lintRuns(const std::string& relativePath, const std::string& eventName)
{
    MeasuringContext context(m_tables);
    // The callback has to be in place before the event starts, because the assembly itself finds
    // out, while joining a text, that it has taken in a command.
    context.swallowed = [&](const Event&, const tinyxml2::XMLElement& element) {
        add(relativePath, element.GetLineNum(), Severity::Error,
            std::string("<") + element.Name() + "> is taken into the text before it and never runs; "
                                                "end that text with ■ or ▼");
    };
    auto event = Event::create(context);
    if (!event->parse(relativePath, eventName)) return; // reported by lintFile
    std::set<std::string> parameterNames;
    for (const char* attribute : {"引数1", "引数2"}) {
        if (auto name = event->getCurrentElement()->getAttribute(attribute)) parameterNames.insert(*name);
    }
    const Scope scope{relativePath, parameterNames};
    // These three are renewed together when a block is entered, and `page` then goes up by one for
    // each record shown, so that a record finds the line starts of its own page.
    std::vector<std::vector<int>> pages;   // the current block's line starts, page by page
    std::size_t page = 0;
    int blockLine = 0;
    // What a line's start undoes: a face put up after a ■ and before 話者, which takes it down;
    // an eye or mouth stopped by number for the route character who speaks the line, whom the
    // line sets blinking and moving again unless a command without a number came in its run.
    bool lastPageEnd = false;
    int faceLine = 0;
    struct Stopped {
        int person;
        int line;
        bool mouth;
        std::string command;
    };
    std::vector<Stopped> stopped;
    bool eyeToSpeaker = false, mouthToSpeaker = false;
    std::optional<int> speaker;
    for (;;) {
        // With at most one record left, the next step leaves the block and assembles from the node after the cursor.
        const bool leavesBlock = event->getTextQueueCount() <= 1;
        // The cursor must be noted before the step, which moves it. It is the point from which the
        // first node of a new block is found below.
        const tinyxml2::XMLNode* previous = event->getCurrentNode();
        event->nextEvent();
        if (event->isEndEvent()) break;
        const EventElement& element = *event->getNowEventElement();
        if (!event->isEnableNovel()) {
            const kEventFunctionID id = element.getFunctionID();
            const std::string& value = element.getValue();
            const int line = event->getCurrentNode()->GetLineNum();
            if (id == kEventFunctionID::SpeakPerson) {
                // The context needs a speaker name for the lines to come: "?" stands in for an
                // argument, "なし" for a value that cannot be read. `speaker` holds the number
                // instead, and is none when the number depends on the game, which switches the
                // blinking check off for those lines.
                context.setSpeaker(parameterNames.count(value) ? "?" : event->getEventValue(value).value_or("なし"));
                speaker = staticNumber(value, scope);
                if (faceLine)
                    add(relativePath, faceLine, Severity::Warning,
                        "the face put up here after a ■ is taken down at once by the 話者 at line " +
                            std::to_string(line) + "; put the 顔表示 after the 話者");
                faceLine = 0;
            } else if (id == kEventFunctionID::DispFace) {
                // Only a face that directly follows a finished page is noted. Code 51234567
                // divided by 10000000 gives 5 and is a face; 31234567 gives 3 and is not.
                if (auto code = staticNumber(value, scope); code && isFaceCode(*code) && lastPageEnd) faceLine = line;
            } else if (id >= kEventFunctionID::EyeClose && id <= kEventFunctionID::MouthU &&
                       id != kEventFunctionID::MouthMove) {
                // This relies on the order of the ids: those from EyeClose up to MouthMove are eye
                // commands, those after it mouth shapes. MouthMove only marks the border and is
                // excluded above, so a new id must go in on the proper side of it.
                const bool mouth = id >= kEventFunctionID::MouthMove;
                // A command without a number acts on whoever speaks, so it only sets a flag that
                // excuses the stops of the same kind. One with a number is remembered until the
                // next line shows whom it hits.
                if (value.empty()) (mouth ? mouthToSpeaker : eyeToSpeaker) = true;
                else if (auto person = staticNumber(value, scope))
                    stopped.push_back({*person, line, mouth, element.getName()});
            }
            if (const EventCommand* command = EventCommand::find(id);
                command && command->run == EventCommand::Run::WaitsWhenTrue) {
                // The run of commands ends here: what the next line undoes starts anew.
                stopped.clear();
                eyeToSpeaker = mouthToSpeaker = false;
            }
            continue;
        }
        if (element.getFunctionID() == kEventFunctionID::OutputDaihon && speaker && *speaker >= 1 && *speaker <= 7) {
            for (const Stopped& s : stopped) {
                // Eyes and mouth are excused separately: an eye command without a number does not
                // excuse a stopped mouth. Stops for a person other than the speaker are kept by
                // the line and need no warning.
                if (s.person != *speaker || (s.mouth ? mouthToSpeaker : eyeToSpeaker)) continue;
                add(relativePath, s.line, Severity::Warning,
                    s.command + " " + std::to_string(s.person) + " is undone as that person's next line starts, "
                    "which sets the speaker's " + (s.mouth ? "mouth moving" : "eyes blinking") +
                    " again: write it after 話者 without a number");
            }
        }
        stopped.clear();
        eyeToSpeaker = mouthToSpeaker = false;
        faceLine = 0;
        // This is set after the checks, for the commands that follow this record. A 顔表示 further on
        // is noted only if the page shown last was ended by its mark.
        lastPageEnd = element.isPageEnd();
        if (leavesBlock) {
            const tinyxml2::XMLNode* first = event->getNextNode(previous);
            pages = textLineStarts(*event, first, event->getCurrentNode());
            // The starts are found apart from the assembly, so they are used only if both agree on
            // the number of pages. Otherwise each finding falls back to the line where the block
            // begins, which is less exact but not misleading.
            if (pages.size() != event->getTextQueueCount()) pages.clear();
            page = 0;
            blockLine = first ? first->GetLineNum() : 0;
        }
        const std::vector<int> starts = page < pages.size() ? pages[page] : std::vector<int>();
        checkWindowLines(relativePath, element, starts, blockLine);
        checkGlyphs(relativePath, element, starts, blockLine);
        if (element.getFunctionID() == kEventFunctionID::Selection) checkAnswerWidth(relativePath, element, blockLine);
        ++page;
        if (element.getFunctionID() == kEventFunctionID::Fudo) context.setSpeaker("なし");
    }
}

namespace {

// The panels that take the window's place, in points of the 480 × 270 screen, at the same 0.49.
// The floating text is centred on the screen with its end marker 20 points beyond its right edge.
constexpr float kFudoWidth = 480 - 2 * (20 + 7.5f);
// The box grows around its text, 40 points wider, and is drawn 7 points to the right.
constexpr float kBoxWidth = 480 - 40 - 2 * 7;
// The help page's text starts 68 points in (beside an upright picture: 5 points after it) and
// ends inside the box's frame, 56 points before the right edge.
constexpr float kHelpTextLeft = 68, kHelpTextRight = 480 - 56, kHelpPictureGap = 5;
constexpr float kPictureScale = 0.375f;

// The width in pixels of a PNG picture, from its header; none when the file is not one.
std::optional<float> pictureWidth(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    // A file shorter than the 24 bytes leaves the stream failed and gives none, just as a wrong
    // signature does. Only the header is read, so the picture itself is never decoded.
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature, kSignature + 8, header) || std::string_view(reinterpret_cast<char*>(header + 12), 4) != "IHDR")
        return std::nullopt;
    // The four bytes are put together with the highest first: 00 00 02 80 gives 640. They are made
    // unsigned before the shift, since a high first byte would not fit a signed int.
    return float((unsigned(header[16]) << 24) | (unsigned(header[17]) << 16) | (unsigned(header[18]) << 8) | header[19]);
}

} // namespace

std::optional<ScriptLint::TextArea> ScriptLint::textAreaOf(const EventElement& record) const
{
    // A line count of 0 means that the panel has no limit of lines to check. With the constants
    // above, the floating text gets 480 − 55 = 425 points and the box 480 − 40 − 14 = 426. Records
    // shown in none of these panels give none and are not measured.
    switch (record.getFunctionID()) {
    case kEventFunctionID::OutputDaihon:
    case kEventFunctionID::Question:
        return TextArea{"the text window", kWindowWidth, kWindowLines, true};
    case kEventFunctionID::Fudo:
        return TextArea{"the floating text", kFudoWidth, 0, true};
    case kEventFunctionID::Box:
        return TextArea{"the text box", kBoxWidth, 0, false};
    case kEventFunctionID::Help: {
        float left = kHelpTextLeft;
        const std::string image = record.getAttribute("画像").value_or("");
        if (record.getAttribute("表示モード") == "縦画像" && StringUtil::isIntegerString(image)) {
            const std::string path = m_tables.packDir() + "/" + StoryAssets::kHelpPicture.path(StringUtil::intValue(image));
            // An upright picture 640 pixels wide takes 640 × 0.375 = 240 points, so the text
            // starts at 68 + 240 + 5 = 313 and has 424 − 313 = 111 points left. If the picture
            // cannot be read, the page is measured at its full 356 points.
            if (auto width = pictureWidth(path)) left += *width * kPictureScale + kHelpPictureGap;
        }
        return TextArea{"the help page", kHelpTextRight - left, 0, false};
    }
    default:
        return std::nullopt;
    }
}

void ScriptLint::checkWindowLines(const std::string& file, const EventElement& record, const std::vector<int>& starts,
                                  int blockLine)
{
    if (!m_font || m_font->glyphCount() == 0) return;
    const std::optional<TextArea> area = textAreaOf(record);
    if (!area) return;
    const std::vector<std::string> lines = StringUtil::componentsSeparatedByString(record.getValue(), "\n");
    // The starts fit only if there is one for each line of the page. With any other number they
    // could point to the wrong lines, so the block's first line is used instead.
    auto lineOf = [&](std::size_t i) { return starts.size() == lines.size() ? starts[i] : blockLine; };
    // Lines are counted from 0, so with a limit of three, lines[3] is the fourth line and the
    // first one not seen. The size test guarantees that it exists.
    if (area->lines > 0 && lines.size() > area->lines) {
        add(file, lineOf(area->lines), Severity::Error,
            "a page of " + std::to_string(lines.size()) + " lines: " + area->name + " shows " +
                std::to_string(area->lines) + ", so " + quoted(lines[area->lines]) +
                " and what follows are never seen; start a new page with ▼");
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The story's labels leave out a 。 or 、 that ends a line; the box and the help page draw it.
        const std::string line = area->dropsLineEndPunctuation ? shownLine(lines[i]) : lines[i];
        const float width = m_font->lineWidth(line) * kWindowFontScale;
        if (width <= area->width) continue;
        char points[32], room[32];
        std::snprintf(points, sizeof points, "%.1f", width);
        // The room is rounded down so that the message never promises more than there is: 111.6
        // points are given as 111.
        std::snprintf(room, sizeof room, "%.0f", std::floor(area->width));
        add(file, lineOf(i), Severity::Error,
            "text line " + quoted(line) + " is " + points + " points wide (" +
                std::to_string(MultiString::characterCount(line)) + " characters); " + area->name + " shows " + room +
                ", so its end is cut: break it with <改行/>");
    }
}

void ScriptLint::checkGlyphs(const std::string& file, const EventElement& record, const std::vector<int>& starts,
                             int blockLine)
{
    if (!m_font || m_font->glyphCount() == 0) return;
    // A voice recording's text is a key; it is never shown.
    if (record.getFunctionID() == kEventFunctionID::VoiceRecording) return;
    const std::vector<std::string> lines = StringUtil::componentsSeparatedByString(record.getValue(), "\n");
    std::set<char32_t> reported;
    auto check = [&](const std::string& text, int line, const char* where) {
        for (char32_t c : engine::utf8::decode(text)) {
            // The order matters: a character enters `reported` only after it proved to be missing.
            // The set is shared by the lines and the readings of one record, so a character
            // missing ten times on a page gives one finding, at its first place. Control
            // characters have no glyph and are not asked for.
            if (c < 0x20 || m_font->hasGlyph(c) || !reported.insert(c).second) continue;
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            add(file, line, Severity::Error,
                std::string(where) + " \"" + engine::utf8::encode(c) + "\" (" + code +
                    ") is not in the pack's font, so the game skips it: rebuild the font with it");
        }
    };
    for (std::size_t i = 0; i < lines.size(); ++i)
        check(lines[i], starts.size() == lines.size() ? starts[i] : blockLine, "the character");
    // Readings are not part of the record's text and have no line of their own here, so they are
    // reported at the start of the page.
    for (const auto& word : record.getWordList())
        check(word->getRuby(), starts.empty() ? blockLine : starts.front(), "the reading's character");
}

void ScriptLint::lintSubEventList()
{
    const std::string list = "other/eventlist.tg";
    std::set<std::string> listed;
    for (const PackTables::SubEventRow& row : m_tables.subEvents()) {
        listed.insert(row.name);
        const std::string file = "story/" + row.fileName + ".tg";
        auto defined = m_defined.find(file);
        // A script without an entry and a script that lacks the name are told apart, as the first
        // points to a wrong file name in the list and the second to a wrong subevent name.
        if (defined == m_defined.end())
            add(list, row.line, Severity::Error, "subevent " + row.name + " names " + file + ", which is not in the pack");
        else if (!defined->second.count(row.name))
            add(list, row.line, Severity::Error, "subevent " + row.name + " is not defined in " + file);
    }
    for (const auto& [file, names] : m_defined) {
        for (const std::string& name : names) {
            if (!listed.count(name))
                add(file, 0, Severity::Warning, "subevent " + name + " is not in " + list + ", so nothing can start it");
        }
    }
    for (const char* fixed : kFixedSubEvents) {
        if (!listed.count(fixed)) add(list, 0, Severity::Warning, std::string("the program starts ") + fixed + ", which is not listed");
    }
}

void ScriptLint::collectFlow(const tinyxml2::XMLElement& root, const std::string& name, const std::string& file)
{
    bool blockLine = false;  // a block met so far may show a line
    // Walks the nodes in the order the game runs them; false once a line is surely shown (or a
    // jump left), after which nothing of this subevent runs before a line.
    std::function<bool(const tinyxml2::XMLNode&, bool)> walk = [&](const tinyxml2::XMLNode& parent, bool inBlock) {
        for (const tinyxml2::XMLNode* node = parent.FirstChild(); node; node = node->NextSibling()) {
            const bool showsLine = [&] {
                if (const tinyxml2::XMLText* text = node->ToText())
                    return !StringUtil::stringByTrimmingCharacters(text->Value()).empty();
                const tinyxml2::XMLElement* element = node->ToElement();
                const EventCommand* command = element ? EventCommand::find(EventCommand::idOf(element->Name())) : nullptr;
                if (!command) return false;
                // A choice always waits for the player; the voice recording's text is never shown.
                if (command->id == kEventFunctionID::SelectionExe) return true;
                return command->startsTextBlock() && command->id != kEventFunctionID::VoiceRecording;
            }();
            if (showsLine) {
                // Outside a block the line is sure to show, so the walk ends and later calls give
                // no edge. Inside a block it depends on a condition, so the walk goes on and only
                // remembers that a line may have come before.
                if (!inBlock) return false;
                blockLine = true;
                continue;
            }
            const tinyxml2::XMLElement* element = node->ToElement();
            if (!element) continue;
            const kEventFunctionID id = EventCommand::idOf(element->Name());
            if (id == kEventFunctionID::UnitTest) continue;  // never runs
            if (id == kEventFunctionID::CallSubEvent || id == kEventFunctionID::JumpSubEvent) {
                const bool jump = id == kEventFunctionID::JumpSubEvent;
                // An edge counts as conditional if it stands in a block or comes after a block
                // that may have shown a line. A call that follows a 条件実行 with text in it is
                // therefore conditional, although it is not itself inside the block.
                m_flow.push_back({name, ownText(*element), file, element->GetLineNum(), jump, inBlock || blockLine});
                if (jump && !inBlock) return false;  // nothing after a jump runs
                continue;
            }
            // Blocks (conditions, cases, recollection) hold commands and lines; any other
            // element's text is its operand.
            const EventCommand* command = EventCommand::find(id);
            // The result can be dropped: inside a block neither of the two early returns is taken,
            // so the nested walk always reaches its end. What it learned about lines is left in
            // `blockLine`.
            if (command && command->operand == EventCommand::Operand::None) walk(*element, true);
        }
        return true;
    };
    walk(root, false);
}

void ScriptLint::lintCycles()
{
    // Whether `from` leads to `to` through the edges (only the unconditional ones when asked).
    auto leadsTo = [&](const std::string& from, const std::string& to, bool unconditionalOnly) {
        // Names already seen are not opened again, so the search ends even when the edges form a
        // ring. The test for the goal comes before the edges are followed, so a subevent that
        // calls itself is found at once, with `from` equal to `to`.
        std::set<std::string> seen{from};
        std::vector<std::string> open{from};
        while (!open.empty()) {
            const std::string at = open.back();
            open.pop_back();
            if (at == to) return true;
            for (const FlowEdge& edge : m_flow) {
                if (edge.from != at || (unconditionalOnly && edge.conditional)) continue;
                if (seen.insert(edge.to).second) open.push_back(edge.to);
            }
        }
        return false;
    };
    for (const FlowEdge& edge : m_flow) {
        // An edge is sure to come back only if it is unconditional and so is each step of some way
        // back. If A always calls B and B calls A under a condition, both edges give a warning; if
        // neither has a condition, both give an error, each at its own line.
        const bool surely = !edge.conditional && leadsTo(edge.to, edge.from, true);
        if (!surely && !leadsTo(edge.to, edge.from, false)) continue;
        const std::string what = std::string(edge.jump ? "jump to " : "call of ") + edge.to + " comes back to " +
                                 edge.from + " before any line is shown";
        if (surely)
            add(edge.file, edge.line, Severity::Error,
                what + ": a call or jump cycle, so the game ends the story there");
        else
            add(edge.file, edge.line, Severity::Warning,
                what + " when its conditions hold: a call or jump cycle unless they change");
    }
}

void ScriptLint::lintVoices()
{
    MarkTables marks(m_tables);
    // All scripts are added before the voices are asked for, in the sorted order of m_files, so
    // that the findings come out in a steady order.
    for (const std::string& file : m_files) marks.addStoryFile(file);
    // The speaker takes the digits above the last four: speaker 3 with number 25 gives 30025. If
    // the pack has no voices at all, requireAsset counts the references and run() adds one note
    // for them.
    for (const MarkTables::Voice& voice : marks.voices())
        requireAsset(StoryAssets::kVoice.path(voice.speaker * 10000 + voice.number),
                     std::string(StoryAssets::kVoice.kindPrefix()), voice.file, voice.line);
}
