// ScriptLint: finds the script faults that the game would only show as silence or a stuck story:
// unknown commands, calls of subevents that are not defined, definitions that are used but
// missing, assets a command names that the pack lacks, text runs that take in the next command,
// a 選択肢実行 that does not end with a 場合 or offers a fifth answer, answers wider than their
// button, a 変化加算 of no transformation, a next story without a row, story lines wider than
// the text window or the panel in its place, or pages with more lines than the window shows
// (measured with the pack's font; a line's quote is cut when long), characters the font lacks,
// pages that run into one, speakers and waits that read as 0, stray cases, checks of fields the
// store lacks, the nesting that lets a later branch run too, and faces or eye and mouth commands
// that a line's start undoes; and in the voice clock's talk lists, voices and figure pictures the
// pack lacks and file names that are not plain names. Asset kinds the pack does not hold at all
// (not generated yet) are not reported one by one: a note says how many references went unchecked.
// What a command's own text is and which file it names come from its row of the command table
// (EventCommand), with the same path patterns the game opens (StoryAssets). Calls and jumps that
// come back to where they started before any line is shown are reported too: the game ends such
// a story at once (it would never end the frame).
#pragma once

#include "PackStore.hpp"
#include "PackTables.hpp"
#include "WindowFont.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
class XMLNode;
}
class EventElement;
struct EventCommand;

class ScriptLint {
public:
    enum class Severity { Error, Warning, Note };
    struct Finding {
        std::string file;
        int line = 0;
        Severity severity = Severity::Error;
        std::string message;
    };

    explicit ScriptLint(const PackTables& tables) : m_tables(tables) {}

    // Lints every story/*.tg of the pack, the subevent list and the voices the scripts need.
    void run();
    const std::vector<Finding>& findings() const { return m_findings; }
    int count(Severity severity) const;
    // "file:line: error: message", one line per finding.
    static std::string format(const Finding& finding);

private:
    struct Scope {
        std::string file;
        std::set<std::string> parameters; // the subevent's argument names
    };
    void lintFile(const std::string& relativePath);
    void lintElement(const tinyxml2::XMLElement& element, const Scope& scope);
    void lintRuns(const std::string& relativePath, const std::string& eventName);
    // Where a record's text is shown: the text window or a panel in its place.
    struct TextArea {
        const char* name;
        float width;                     // points
        std::size_t lines;               // 0: as many as the text has
        bool dropsLineEndPunctuation;    // the story's labels leave out a 。 or 、 ending a line
    };
    std::optional<TextArea> textAreaOf(const EventElement& record) const;
    // A record the text window or a panel shows: no line wider than its area, no more lines than it has.
    // `starts` holds the script line of each of its lines when they are known, else `blockLine`.
    void checkWindowLines(const std::string& file, const EventElement& record, const std::vector<int>& starts,
                          int blockLine);
    // Every character of a shown record, and of its words' readings, is in the pack's font.
    void checkGlyphs(const std::string& file, const EventElement& record, const std::vector<int>& starts,
                     int blockLine);
    // Text after a ■ in the same run of text joins the page before it.
    void checkMergedPages(const tinyxml2::XMLNode& parent, const std::string& file);
    // A later branch of a 条件実行 or 場合別実行 chain that a branch nested in an earlier one lets run.
    void checkNestedBranches(const tinyxml2::XMLElement& element, const Scope& scope);
    // 話者 and 時間待ち: a number, a definition of one, a variable the store has or an argument.
    void checkNumberOperand(const tinyxml2::XMLElement& element, const EventCommand& command,
                            const std::string& value, const Scope& scope);
    // A path a 調査 compares is one the store has.
    void checkStored(const std::string& expression, const tinyxml2::XMLElement& element, const Scope& scope);
    void loadFont();
    void lintSubEventList();
    // A call or a jump met in a subevent before the first line it surely shows.
    struct FlowEdge {
        std::string from, to, file;
        int line = 0;
        bool jump = false;
        bool conditional = false;  // inside a block, or after a line that a block may show
    };
    void collectFlow(const tinyxml2::XMLElement& root, const std::string& name, const std::string& file);
    void lintCycles();
    void lintVoices();
    // The voice clock's talk lists: each entry's voice, figure, eyes and mouths (RoraziAssets).
    void lintTalkLists();
    void lintGalleryList();
    // The help subevent has a case for every help number the list and the definitions open.
    void lintHelp();
    // Each line of a glossary explanation fits the plate beside the list.
    void lintGlossaryExplanations();
    void checkExpression(const std::string& expression, const tinyxml2::XMLElement& element, const Scope& scope,
                         bool isTarget);
    void checkIndexes(const std::string& path, const tinyxml2::XMLElement& element, const Scope& scope);
    void checkCheck(const tinyxml2::XMLElement& element, const Scope& scope);
    // 変化加算 names a transformation 1-5.
    void checkTransformation(const tinyxml2::XMLElement& element, const Scope& scope);
    // A 代入 of 進行状況.次ストーリー names a story of the story table.
    void checkNextStory(const tinyxml2::XMLElement& element, const Scope& scope);
    // An answer's caption fits its button (measured with the pack's font and button picture).
    void checkAnswerWidth(const std::string& file, const EventElement& record, int line);
    // What the command's row says its own text is (EventCommand::Operand).
    void checkOperand(const tinyxml2::XMLElement& element, const EventCommand& command, const std::string& value,
                      const Scope& scope);
    // The file the command's row says it names, from its operand or its asset attribute.
    void checkAssets(const tinyxml2::XMLElement& element, const EventCommand& command, const std::string& value,
                     const Scope& scope);
    // Requires `path` in the pack when its kind is there at all: some file whose path starts with
    // `kindPrefix` ("bg/bg_talk_"). A kind not generated yet is only counted for the closing note.
    void requireAsset(const std::string& path, const std::string& kindPrefix, const std::string& file, int line);
    bool hasAssetKind(const std::string& kindPrefix);
    // The number an operand stands for, when it can be known without a game.
    std::optional<int> staticNumber(const std::string& expression, const Scope& scope) const;
    void add(const std::string& file, int line, Severity severity, std::string message);

    const PackTables& m_tables;
    std::vector<Finding> m_findings;
    std::map<std::string, std::set<std::string>> m_defined; // file → subevent names
    std::map<std::string, int> m_uncheckedAssets;           // kind prefix → references
    std::map<std::string, bool> m_assetKinds;               // kind prefix → present in the pack
    std::vector<std::string> m_files;
    std::set<std::string> m_checkedTalkAssets;   // each file once, however many entries name it
    std::optional<WindowFont> m_font;
    std::optional<PackStore> m_store;
    std::vector<FlowEdge> m_flow;
    std::optional<float> m_answerRoom;   // points an answer's caption may take; < 0 without the button
};
