// Loading a save: the story comes back at the saved line, question or transformation choice, with
// the stage as it stood (its node tree, pictures, positions, the sepia look and the music), the
// levels of calls with their arguments and the backlog. Edited scripts still find the place, or
// a logged place from which nothing runs twice; a snapshot that names no place goes back to the
// title and writes nothing.
#include "support/StoryTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "stage/CustomShaders.hpp"
#include "stage/EventCharacterNode.hpp"
#include "stage/EventEffectNode.hpp"
#include "stage/EventSelectionNode.hpp"
#include "stage/EventTransformSelectNode.hpp"
#include "stage/StagePicture.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <typeinfo>

namespace fs = std::filesystem;

namespace {

// The subevent a new story starts in, and so the lowest name on the stack in these tests.
const char* const kEvent = "イベント・序章";

// A test writes a script, plays to a line with reach(), starts the program again with reload() and
// compares what it sees. The reload runs TearDown() and SetUp() on the same object, so the ledger
// and the kept stage below survive it.
class EventSceneRestore : public storytest::StoryTest {
protected:
    // Writes the pack with a read mark for every "…■" line and question of each subevent; a key
    // keeps its number across edits and a new key takes the next one, as the mark ledger does.
    void writeScript(const std::string& script, const std::vector<storytest::Voice>& voices = {})
    {
        // Marks are gathered in script order. A line that occurs twice in one subevent is entered
        // twice with the same number, so a number alone does not tell the two apart.
        std::vector<storytest::Mark> marks;
        // Takes each subevent's name and its body up to the first closing tag. [\s\S] is used
        // because a dot would stop at a line break.
        const std::regex subevent("<サブイベント 名前=\"([^\"]+)\"[^>]*>([\\s\\S]*?)</サブイベント>");
        // A value's expression is kept in the key as "<<expression>>".
        const std::regex text("(?:</話者>(?:<[^>]*/>)*|<質問[^>]*>|<選択肢[^>]*>)((?:[^<■]|<値>[^<]*</値>)+)(?:■|</質問>|</選択肢>)");
        const std::regex value("<値>([^<]*)</値>");
        for (auto it = std::sregex_iterator(script.begin(), script.end(), subevent); it != std::sregex_iterator(); ++it) {
            const std::string event = (*it)[1].str(), body = (*it)[2].str();
            for (auto t = std::sregex_iterator(body.begin(), body.end(), text); t != std::sregex_iterator(); ++t) {
                // For example, 下の<値>人</値>と<値>物</値> gives the key 下の<<人>>と<<物>>. The key holds the
                // expressions and not their values, so it is the same whatever the arguments are.
                const std::string key = std::regex_replace((*t)[1].str(), value, "<<$1>>");
                // try_emplace leaves a known key alone, so its old number is used again. A new key
                // gets the size before insertion plus one, starting at 1. The subevent is part of
                // the key, so equal texts in two subevents get different numbers.
                auto [entry, added] = m_ledger.try_emplace(event + "\n" + key, int(m_ledger.size()) + 1);
                marks.push_back({event, key, entry->second});
            }
        }
        writePack(script, marks, voices);
    }

    // Taps on until `text` is shown for the `nth` time (1 the first).
    bool reach(const std::string& text, int nth = 1, int limit = 900)
    {
        // Compared with the end of the log line, label included, so 別二 does not count as 二.
        const std::string logLine = "[Function] -- Text : " + text;
        auto shownTimes = [&] {
            int count = 0;
            for (const std::string& line : logLines())
                if (line.ends_with(logLine)) ++count;
            return count;
        };
        return runUntil([&] {
            // The count separates identical lines, and the second test makes sure that the text is
            // on screen and complete and not merely logged.
            if (shownTimes() >= nth && shownText() == text) return true;
            // Taps only while the story takes touches; otherwise the condition just waits for the
            // next check.
            if (story().isStoryTouchEnabled()) tap();
            return false;
        }, limit);
    }

    // The program starts again (its store, its scene, its host) and loads `slot`.
    EventScene& reload(int slot)
    {
        // The written pack and the saves are what the new run starts from; nothing of the old
        // scene is carried over.
        TearDown();
        SetUp();
        EventScene& s = start(slot);
        // The same 90 frames are given before most stages are recorded, so both sides are compared
        // at rest.
        frames(90);
        return s;
    }

    // The stage as a sorted text: every node's class, tag, z and visibility, its picture and
    // program, and where the pieces and figures stand. The text window and the menu are left
    // out (compared on their own), and so are the transformation scroll's insides (the scroll
    // shares its pictures through the frame cache) and an effect's moving particles.
    std::string stageTree()
    {
        // A std::function, because the lambda calls itself for the children and needs a declared
        // type to do so.
        std::function<std::string(const engine::Node&, int)> describe = [&](const engine::Node& node, int depth) {
            std::ostringstream line;
            line << std::string(static_cast<std::size_t>(depth) * 2, ' ') << typeid(node).name() << " tag "
                 << node.getTag() << " z " << node.getZOrder() << (node.isVisible() ? "" : " hidden");
            // Positions are rounded, so tiny differences in floating point do not matter, and they
            // are given only for the top levels, where pieces and figures stand.
            if (depth <= 2)
                line << " at " << std::lround(node.getPosition().x) << "," << std::lround(node.getPosition().y);
            if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node); sprite && sprite->getTexture())
                line << " picture " << pictureOf(*sprite->getTexture());
            if (StagePicture::isSepiaProgram(&node)) line << " sepia";
            line << "\n";
            std::vector<std::string> children;
            // These nodes still get a line of their own with tag, z and visibility; only what lies
            // below them is left out.
            const bool leaf = dynamic_cast<const EventEffectNode*>(&node) || node.getTag() == EventScene::kNovelTag ||
                              node.getTag() == EventScene::kMenuTag || node.getTag() == EventScene::kTransformationTag;
            if (!leaf)
                for (const auto& child : node.getChildren()) children.push_back(describe(*child, depth + 1));
            // Siblings are sorted, so the order in which a load adds them is of no account. The z
            // value in each line still shows a change in layering. Each string holds a whole
            // subtree, so children stay with their parent.
            std::sort(children.begin(), children.end());
            std::string out = line.str();
            for (const auto& child : children) out += child;
            return out;
        };
        return describe(story(), 0);
    }

    // The picture a texture shows: its cache key, else the file it came from.
    static std::string pictureOf(const engine::Texture2D& texture)
    {
        // The cache does not know every texture by a key, and an empty picture name would let two
        // different pictures pass as equal.
        std::string key = engine::TextureCache::shared().keyForTexture(&texture);
        return key.empty() ? texture.sourcePath() : key;
    }

    // The file last started on the channel, or an empty string if none was. It does not tell
    // whether it is still sounding.
    std::string lastPlay(int channel)
    {
        auto plays = desktop().playsOn(channel);
        return plays.empty() ? "" : plays.back().path;
    }

    // The texts in the order the history holds them, oldest first.
    std::vector<std::string> backlog()
    {
        std::vector<std::string> texts;
        for (const auto& entry : story().getHistory()) texts.push_back(entry->getText());
        return texts;
    }

    // The answers on the open question's panel, empty when no question is open.
    std::vector<std::string> offered()
    {
        std::vector<std::string> texts;
        if (auto* panel = dynamic_cast<EventSelectionNode*>(story().getChildByTag(EventScene::kSelectionTag)))
            for (const auto& choice : panel->getChoices()) texts.push_back(choice->getValue());
        return texts;
    }

    // From the outermost subevent to the one now running, so index 1 is the first call made by the
    // story's opening subevent.
    std::vector<std::string> stackNames()
    {
        std::vector<std::string> names;
        for (const auto& level : story().getEventStack()) names.push_back(level->getEventName());
        return names;
    }

    // Every file of the writable directory with its bytes.
    std::map<std::string, std::string> writtenFiles()
    {
        // Comparing two of these maps shows a file that was added, removed or changed.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(writable())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }

    // Null while no transformation choice is open, which the tests also use as the sign to go on
    // tapping.
    EventTransformSelectNode* scroll()
    {
        return dynamic_cast<EventTransformSelectNode*>(story().getChildByTag(EventScene::kTransformationTag));
    }
    // "None" on the open transformation scroll, once it is at rest.
    void pickNoTransformation()
    {
        frames(120);
        ASSERT_NE(scroll(), nullptr);
        // The position is read once, before the taps, so both land on the same spot even if the
        // first one moves or closes something.
        const engine::Vec2 none = scroll()->getItem(EventTransformSelectNode::kTypeNone)->getPosition();
        tap(none);
        tap(none);
    }

    // The stage, the music and the loop sound of the saved moment.
    void keepStage()
    {
        // Must be called at the saved moment itself, before later lines change the stage or the
        // music.
        m_keptTree = stageTree();
        m_keptMusic = lastPlay(kSoundPlayerTypeBackgroundMusic);
        m_keptLoop = lastPlay(kSoundPlayerTypeLoopEffect);
    }

    // Subevent and key, joined by a line break, to the mark's number. It is emptied for each case
    // but kept between the saved and the edited script of one case.
    std::map<std::string, int> m_ledger;
    // An empty tree means that the stage has not been recorded yet; the first test uses this to
    // see whether a case did so itself.
    std::string m_keptTree, m_keptMusic, m_keptLoop;
};

} // namespace

// ---- the saved moment comes back ---------------------------------------------------------------

TEST_F(EventSceneRestore, TheSavedMomentComesBackWithItsStage)
{
    // One saved moment. `toSave` plays up to it, `slot` is the save loaded afterwards, and `check`
    // looks at what belongs to that case, after the comparison of stage and sound that applies to
    // all of them.
    struct Case {
        const char* name;
        std::string script;
        std::vector<storytest::Voice> voices;
        std::function<void()> toSave;   // plays to the saved moment
        int slot;
        std::function<void()> check;    // after the load
    };
    // One of each thing a save has to bring back: music, loop sound, background with its frame, a
    // still, a small still, a looping effect and the sepia look.
    const std::string stage = R"(<曲再生>1</曲再生><ループ音再生>SEEV101</ループ音再生><背景>5</背景><背景枠>1</背景枠><スチル表示>2</スチル表示>
<ミニスチル表示 識別ID="1">ms/ms_story_01.pg</ミニスチル表示><ループエフェクト表示>1</ループエフェクト表示><セピアＯＮ/>)";
    // Both answers rejoin the script after the block, so a test can go on to the next line without
    // caring which was taken.
    const std::string choice = R"(<選択肢実行><質問>どうする？</質問><場合><選択肢>右へ</選択肢><話者>-1</話者>右の道■</場合>)"
                               R"(<場合><選択肢>左へ</選択肢><話者>-1</話者>左の道■</場合></選択肢実行>)";
    Case cases[] = {
        {"a line, with the backlog before it once and the figure at rest",
         "<サブイベント 名前=\"イベント・序章\">" + stage +
             R"(<顔表示>10001</顔表示><話者>1</話者>一■<話者>1</話者>二■<話者>-1</話者>三■</サブイベント>)",
         {}, [this] { ASSERT_TRUE(reach("二")); }, EventScene::kContinueSlot,
         [this] {
             // Two lines, not three: 二 was already in the backlog when saved and is shown again by
             // the load, which must not enter it twice.
             EXPECT_EQ(shownText(), "二");
             EXPECT_EQ(backlog(), std::vector<std::string>({"一", "二"})) << "the line is entered once, again";
         }},
        {"a line two calls deep, each level with its arguments",
         R"(<サブイベント 名前="イベント・序章"><代入 変数名="進行状況.甲">朱</代入><代入 変数名="進行状況.乙">雀</代入>)"
         R"(<話者>-1</話者>上■<サブイベント呼び出し 引数1="進行状況.甲">イベント・中</サブイベント呼び出し><話者>-1</話者>後■</サブイベント>)"
         R"(<サブイベント 名前="イベント・中" 引数1="誰"><話者>-1</話者>中■)"
         R"(<サブイベント呼び出し 引数1="誰" 引数2="進行状況.乙">イベント・下</サブイベント呼び出し><話者>-1</話者>中後■</サブイベント>)"
         R"(<サブイベント 名前="イベント・下" 引数1="人" 引数2="物"><話者>-1</話者>下の<値>人</値>と<値>物</値>■<話者>-1</話者>下後■</サブイベント>)",
         {}, [this] { ASSERT_TRUE(reach("下の朱と雀")); }, EventScene::kContinueSlot,
         [this] {
             // The arguments travel down: 甲 holds 朱 and reaches the middle level as 誰, then the
             // lowest as 人, while 乙 gives 雀 as 物. The line thus reads 下の朱と雀 only if all levels got
             // their values back.
             ASSERT_EQ(stackNames(), std::vector<std::string>({kEvent, "イベント・中", "イベント・下"}));
             EXPECT_EQ(story().getEventStack()[1]->getParameter("誰"), "朱");
             EXPECT_EQ(story().getEventStack()[2]->getParameter("物"), "雀");
             EXPECT_EQ(shownText(), "下の朱と雀");
             // Reading on shows that each upper level resumes behind its call: first the rest of
             // the lowest subevent, then of the middle one, then of the prologue.
             for (const char* next : {"下後", "中後", "後"}) EXPECT_TRUE(reach(next)) << next;
         }},
        {"a line of a recording block keeps the recorded voice",
         R"(<サブイベント 名前="イベント・序章"><話者>1</話者>まえ■<音声収録時 イベント名="イベント・録音" 話者="1">録音の本文■</音声収録時>)"
         R"(<話者>1</話者>いま■<話者>1</話者>あと■</サブイベント>)",
         {{1, "イベント・録音", "録音の本文", 7}, {1, kEvent, "いま", 8}},
         [this] {
             // The line いま has voice 8 of its own, but the recording block before it names voice
             // 7. Speaker 1 and number 7 make 1 * 10000 + 7, the file 0010007, and the load must
             // choose that one too.
             ASSERT_TRUE(reach("いま"));
             ASSERT_EQ(lastPlay(kSoundPlayerTypeVoice), "voice/0010007.sg");
         },
         EventScene::kContinueSlot,
         [this] { EXPECT_EQ(lastPlay(kSoundPlayerTypeVoice), "voice/0010007.sg"); }},
        {"an open question keeps its answers and the line before it in the backlog",
         "<サブイベント 名前=\"イベント・序章\">" + stage + "<話者>-1</話者>まえ■" + choice + "</サブイベント>", {},
         [this] { ASSERT_TRUE(reach("どうする？")); }, EventScene::kContinueSlot,
         [this] {
             // The backlog ends with the line before the question, so neither the question nor its
             // answers are entered there while it is open.
             EXPECT_EQ(story().getSceneMode(), EventScene::SceneMode::Selection);
             EXPECT_EQ(offered(), std::vector<std::string>({"右へ", "左へ"}));
             EXPECT_EQ(backlog(), std::vector<std::string>({"まえ"}));
         }},
        {"the previous choice slot brings the question back after later lines",
         "<サブイベント 名前=\"イベント・序章\"><話者>-1</話者>まえ■" + choice + "<話者>-1</話者>あと■</サブイベント>", {},
         [this] {
             // The stage is kept while the question is open, because this case plays on afterwards
             // and the slot has to bring back the question's stage, not the later one.
             ASSERT_TRUE(reach("どうする？"));
             frames(90);
             keepStage();
             tap({240, 213});
             tap({240, 213});
             ASSERT_TRUE(reach("あと"));
         },
         EventScene::kPreviousChoiceSlot,
         [this] {
             EXPECT_EQ(offered(), std::vector<std::string>({"右へ", "左へ"}));
             EXPECT_EQ(shownText(), "どうする？");
         }},
        {"the second transformation choice, not the first",
         R"(<サブイベント 名前="イベント・序章"><代入 変数名="変化[2].入手経験フラグ">1</代入><話者>-1</話者>まえ■<変化選択/>)"
         R"(<話者>-1</話者>一度目の後■<変化選択/><話者>-1</話者>二度目の後■</サブイベント>)",
         {},
         [this] {
             ASSERT_TRUE(reach("まえ"));
             // Stops as soon as the scroll is open. Until then the comma expression taps and
             // yields false, so the loop goes on.
             ASSERT_TRUE(runUntil([&] { return scroll() || (tap(), false); }, 300));
             pickNoTransformation();
             ASSERT_TRUE(reach("一度目の後"));
             ASSERT_TRUE(runUntil([&] { return scroll() || (tap(), false); }, 300));
         },
         EventScene::kPreviousChoiceSlot,
         [this] {
             // Both choices look alike on screen. The backlog tells them apart: 一度目の後 is in it
             // only when the second one has come back.
             EXPECT_EQ(story().getSceneMode(), EventScene::SceneMode::Transformation);
             EXPECT_EQ(backlog(), std::vector<std::string>({"まえ", "一度目の後"}));
             pickNoTransformation();
             EXPECT_TRUE(reach("二度目の後"));
             // A story restored at the first choice would show this line again on its way to the
             // second.
             EXPECT_EQ(logCount("Text : 一度目の後"), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Each case has its own script, so the numbers start again from 1.
        m_ledger.clear();
        ASSERT_TRUE(addCustomShaders());
        writeScript(c.script, c.voices);
        // The files get the same number the story asks for, for instance 10007 for speaker 1 and
        // number 7.
        for (const auto& voice : c.voices) writeVoice(voice.speaker * 10000 + voice.num, 2);
        start();
        // Has to come before toSave(), since a tree that is not empty afterwards means that the
        // case kept its own stage.
        m_keptTree.clear();
        c.toSave();
        // A failed ASSERT inside toSave() leaves only that function, so the test has to stop here
        // by itself.
        if (HasFatalFailure()) return;
        if (m_keptTree.empty()) {
            frames(90);
            keepStage();
        }
        // The reference is copied before the reload, so the comparison does not depend on a check
        // that might keep a stage again.
        const std::string savedTree = m_keptTree;
        const std::string savedMusic = m_keptMusic;
        const std::string savedLoop = m_keptLoop;

        reload(c.slot);
        EXPECT_TRUE(logged("load scene : "));
        // The log names another place only when the exact one could not be found. None of the
        // scripts changed here, so that would be an error.
        EXPECT_FALSE(logged("restored at")) << "the saved place itself is found";
        EXPECT_EQ(stageTree(), savedTree);
        EXPECT_EQ(lastPlay(kSoundPlayerTypeBackgroundMusic), savedMusic);
        EXPECT_EQ(lastPlay(kSoundPlayerTypeLoopEffect), savedLoop);
        EXPECT_FALSE(logged("Load Error"));
        c.check();
    }
}

TEST_F(EventSceneRestore, NothingAnimatesAndTheFirstLineStartsNeitherEyesNorMouth)
{
    // The saved line closed the speaker's eyes and mouth; the line shown again must not undo it.
    writeScript(R"(<サブイベント 名前="イベント・序章"><背景>5</背景><顔表示>10001</顔表示><話者>1</話者>一■)"
                R"(<スチル表示 効果="ホワイト">2</スチル表示><顔表示>20001</顔表示><話者>1</話者><目閉じ/><口閉じ/>二■)"
                R"(<話者>1</話者>三■</サブイベント>)");
    start();
    ASSERT_TRUE(reach("二"));
    // Gives the still's white effect and the eyes time to finish, so the eye frame read next is
    // the resting one.
    frames(120);
    EventCharacterNode* speaker = story().getWestUpNode()->getCharacterNode(1);
    ASSERT_FALSE(speaker->isPlayingEye());
    const int eyeFrame = speaker->getShownEyeFrame();

    // Done step by step instead of with reload(), whose 90 frames would give an unwanted animation
    // time to end unseen. The stage has to be at rest from the start.
    TearDown();
    SetUp();
    start(EventScene::kContinueSlot);
    EXPECT_EQ(shownText(), "二");
    speaker = story().getWestUpNode()->getCharacterNode(1);
    ASSERT_NE(speaker, nullptr);
    EXPECT_FALSE(speaker->isPlayingEye());
    EXPECT_FALSE(speaker->isPlayingMouth());
    EXPECT_EQ(speaker->getShownEyeFrame(), eyeFrame);
    ASSERT_NE(story().getWestUpNode()->getCharacterNode(2), nullptr);
    // Only the speaker's eyes were closed by the line, so the load must not simply stop all
    // figures.
    EXPECT_TRUE(story().getWestUpNode()->getCharacterNode(2)->isPlayingEye()) << "the other figure blinks on";
    // The background and the still. The script brings the still in with an effect, so a load that
    // ran the command as written would leave a running action or an opacity below 255.
    for (int tag : {1, EventScene::kStillTag}) {
        engine::Node* piece = story().getChildByTag(tag);
        ASSERT_NE(piece, nullptr) << tag;
        EXPECT_EQ(piece->getNumberOfRunningActions(), 0u) << tag;
        EXPECT_EQ(piece->getOpacity(), 255) << tag;
    }
    ASSERT_TRUE(reach("三"));
    EXPECT_TRUE(story().getWestUpNode()->getCharacterNode(1)->isPlayingEye()) << "the next line blinks again";
}

// ---- edited scripts ----------------------------------------------------------------------------

TEST_F(EventSceneRestore, AnEditedScriptFindsTheLineOrALoggedPlaceAndRunsNothingTwice)
{
    // 好感 counts the two steps of the block; the save stands between them.
    const auto prologue = [](const std::string& before, const std::string& inside, const std::string& after) {
        // Sets 好感 to 0 and calls another subevent first, so the saved place never lies at the very
        // beginning. The closing 終 gives each variant a common last line where the count can be
        // read.
        return R"(<サブイベント 名前="イベント・序章"><代入 変数名="進行状況.好感">0</代入>)"
               R"(<サブイベント呼び出し>イベント・別</サブイベント呼び出し>)" +
               before + inside + after + R"(<話者>-1</話者>終■</サブイベント>)";
    };
    // Subtracting -1 adds 1, so 好感 counts how often a step has run.
    const std::string step = R"(<減算 変数名="進行状況.好感">-1</減算>)";
    const std::string other = R"(<サブイベント 名前="イベント・別"><話者>-1</話者>別■</サブイベント>)";
    const std::string body = R"(<サブイベント呼び出し>イベント・本</サブイベント呼び出し>)";
    auto main = [&](const std::string& lines) { return R"(<サブイベント 名前="イベント・本">)" + lines + "</サブイベント>"; };
    // At 三 the first step has run and the second has not, so the save holds 1 and the end must
    // show 2. A higher number means that a step ran twice, a lower one that it was skipped.
    const std::string lines = "<話者>-1</話者>一■" + step + "<話者>-1</話者>二■<話者>-1</話者>三■" + step +
                              "<話者>-1</話者>四■";
    const std::string base = prologue("", body, "") + main(lines) + other;
    // Changes the first occurrence of `from`. If it were not found, replace() would throw, so a
    // case cannot quietly run with the script unedited.
    auto edit = [&](const std::string& from, const std::string& to) {
        std::string text = lines;
        text.replace(text.find(from), from.size(), to);
        return prologue("", body, "") + main(text) + other;
    };
    // Both lines 同 share one mark. At the second the count is 1, and returning to the first by
    // mistake would run the step between them again and end at 3.
    const std::string twice = "<話者>-1</話者>同■" + step + "<話者>-1</話者>同■" + step + "<話者>-1</話者>四■";

    // `saved` is played up to the nth showing of `savedLine`, then `edited` replaces it; an empty
    // `edited` leaves the script as it was.
    struct Case {
        const char* name;
        std::string saved, edited;
        const char* savedLine;
        int nth;
        const char* lands;       // the line shown after the load
        bool fallback;           // logged as another place
        // Usually 2. It is 1 where the subevent is gone, since its second step can no longer run.
        // With the call made twice it is 3: one step in each call and one between them, with 2
        // reached at the save.
        int affection;           // 好感 at the end
    } cases[] = {
        {"a line added in another subevent", base,
         prologue("", body, "") + main(lines) + R"(<サブイベント 名前="イベント・別"><話者>-1</話者>別■<話者>-1</話者>別二■</サブイベント>)",
         "三", 1, "三", false, 2},
        {"a line added earlier in the same subevent", base, edit("<話者>-1</話者>一■", "<話者>-1</話者>零■<話者>-1</話者>一■"),
         "三", 1, "三", false, 2},
        {"a typo fixed in an earlier line", base, edit("二■", "弐■"), "三", 1, "三", false, 2},
        {"a typo fixed in the saved line", base, edit("三■", "参■"), "三", 1, "参", true, 2},
        {"the saved line deleted", base, edit("<話者>-1</話者>三■", ""), "三", 1, "二", true, 2},
        {"its subevent removed", base, prologue("", "", "") + other, "三", 1, "終", true, 1},
        {"its subevent gone from the script and the table, the call left", base, prologue("", body, "") + other, "三",
         1, "終", true, 1},
        {"two identical lines, the second saved", prologue("", body, "") + main(twice) + other, "", "同", 2, "同",
         false, 2},
        {"the same call made twice, the second saved",
         prologue("", R"(<サブイベント呼び出し>イベント・本</サブイベント呼び出し>)" + step + body, "") +
             main("<話者>-1</話者>中■" + step) + other,
         "", "中", 2, "中", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        m_ledger.clear();
        // Written with an empty ledger. The edited script is written later with the same ledger,
        // so unchanged lines keep their marks and a corrected one gets a new number, which is why
        // the saved mark may no longer be found.
        writeScript(c.saved);
        start();
        ASSERT_TRUE(reach(c.savedLine, c.nth));
        // Read at the saved line, so the check after the load can tell a step run by the load
        // itself from one run later by reading on.
        const std::string savedValue = var("進行状況.好感");
        const std::vector<std::string> savedBacklog = backlog();

        if (!c.edited.empty()) writeScript(c.edited);
        // The messages from playing the saved script are dropped, so a line about the restored
        // place can come only from the load.
        clearLog();
        reload(EventScene::kContinueSlot);
        EXPECT_EQ(shownText(), c.lands);
        // Compared both ways: a fallback has to be logged, and a place found exactly must not be
        // logged as one.
        EXPECT_EQ(logged("[Load] -- restored at"), c.fallback);
        EXPECT_EQ(var("進行状況.好感"), savedValue) << "the load itself changes nothing";
        // After a fallback the story stands at another line or at a corrected text, so the backlog
        // need not be equal.
        if (!c.fallback) {
            EXPECT_EQ(backlog(), savedBacklog) << "each line once, identical ones too";
        }
        // The story is read to its end because a step run twice or left out shows only in the
        // final count.
        ASSERT_TRUE(reach("終"));
        EXPECT_EQ(var("進行状況.好感"), std::to_string(c.affection));
    }
}

// ---- snapshots that name no place --------------------------------------------------------------

TEST_F(EventSceneRestore, ASnapshotThatNamesNoPlaceGoesBackToTheTitleAndWritesNothing)
{
    writeScript(R"(<サブイベント 名前="イベント・序章"><話者>-1</話者>一■<話者>-1</話者>二■</サブイベント>)");
    start();
    ASSERT_TRUE(reach("二"));
    // A copy of a snapshot that is known to load. Each case spoils one thing in its own copy, so
    // the refusal can be put down to that one change.
    const engine::Value good = *GameDataUtil::getBackupData(EventScene::kContinueSlot);

    using Edit = std::function<void(engine::Value&)>;
    // An empty function is itself a case: the slot is then left without a file.
    struct Case {
        const char* name;
        Edit edit;   // none: the slot holds no file
    } cases[] = {
        {"no file", nullptr},
        {"an empty snapshot", [](engine::Value& v) { v = engine::Value::makeDictionary(); }},
        {"no サブイベント", [](engine::Value& v) { v.erase("サブイベント"); }},
        {"サブイベント of the wrong type", [](engine::Value& v) { v.set("サブイベント", engine::Value::makeArray()); }},
        {"no リードマーク", [](engine::Value& v) { v.erase("リードマーク"); }},
        {"過去サブイベント of the wrong type", [](engine::Value& v) { v.set("過去サブイベント", engine::Value("x")); }},
        {"a lower level without its name",
         [](engine::Value& v) {
             // The level has a read mark but no サブイベント, so it cannot be said which subevent to
             // return to, although the current level is intact.
             engine::Value level = engine::Value::makeDictionary();
             level.set("リードマーク", engine::Value("イベント・序章"));
             engine::Value levels = engine::Value::makeArray();
             levels.push(level);
             v.set("過去サブイベント", levels);
         }},
        {"a subevent that does not exist", [](engine::Value& v) { v.set("サブイベント", engine::Value("イベント・無")); }},
        {"シーン 3", [](engine::Value& v) { v.set("シーン", engine::Value("3")); }},
        {"シーン out of range", [](engine::Value& v) { v.set("シーン", engine::Value("7")); }},
        {"シーン not a number", [](engine::Value& v) { v.set("シーン", engine::Value("普通")); }},
        {"シーン missing", [](engine::Value& v) { v.erase("シーン"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Removes the snapshot of the case before, which matters most for the case that needs an
        // empty slot.
        GameDataUtil::removeSaveData(5);
        if (c.edit) {
            // The edits work on a copy, so `good` stays whole for the cases that follow.
            engine::Value snapshot = good;
            c.edit(snapshot);
            loadData();
            ASSERT_TRUE(GameDataUtil::saveEventData(snapshot, 5));
        }
        // Set to false beforehand, so a true value later could come only from a prologue end that
        // was wrongly reached.
        engine::UserDefaults::shared().setBool("ClearPrologue", false);
        // Taken after the test's own writes to the slot and the flag, so any difference at the end
        // was made by the failed load.
        const auto before = writtenFiles();
        clearLog();
        EventScene& s = start(5);
        // Two seconds, so that anything the story might still start after the failed load has time
        // to show itself.
        frames(120);
        EXPECT_TRUE(logged("Load Error")) << "a log line says why";
        EXPECT_EQ(s.getState(), EventScene::State::Hold);
        EXPECT_EQ(GameManager::sharedGameManager().nextSceneRequest, -2) << "the title is asked for";
        // A failed load leaves no script to run. It must not be taken for a story that has ended,
        // which would set the prologue's flag and write saves.
        EXPECT_FALSE(logged("the event stack is exhausted")) << "no story progression runs";
        EXPECT_FALSE(engine::UserDefaults::shared().getBool("ClearPrologue", false));
        EXPECT_EQ(writtenFiles(), before);
    }
}

TEST_F(EventSceneRestore, SnapshotKeysOfAnOlderOrOddSaveFallBackToTheFirstMatch)
{
    // Extra keys missing (an older save) or of the wrong type: the plain first-match search still lands.
    writeScript(R"(<サブイベント 名前="イベント・序章"><話者>-1</話者>一■<話者>-1</話者>二■<話者>-1</話者>三■</サブイベント>)");
    start();
    ASSERT_TRUE(reach("二"));
    // Both variants start from this one snapshot of the line 二, which has all the extra keys.
    const engine::Value good = *GameDataUtil::getBackupData(EventScene::kContinueSlot);
    for (const char* variant : {"older", "odd"}) {
        SCOPED_TRACE(variant);
        engine::Value snapshot = good;
        // The keys that narrow down the place beyond the subevent and its read mark. With unique
        // lines, as here, the mark alone is enough to find it.
        for (const char* key : {"リードマーク本文", "リードマーク順", "記録番号", "前の記録", "次の記録"}) {
            // Makes sure that the snapshot really has the key; erasing one that does not exist
            // would test nothing.
            ASSERT_TRUE(snapshot.contains(key)) << key;
            if (std::string(variant) == "older") snapshot.erase(key);
            else snapshot.set(key, engine::Value::makeArray());
        }
        // The backlog is spoiled in both variants, to show that an unreadable list costs only the
        // history and not the load.
        snapshot.set("履歴", engine::Value("not a list"));
        TearDown();
        SetUp();
        loadData();
        ASSERT_TRUE(GameDataUtil::saveEventData(snapshot, 6));
        start(6);
        // The place is found by subevent and mark alone. The line shown again enters the backlog
        // anew, so it holds 二 and no longer the 一 before it.
        EXPECT_EQ(shownText(), "二");
        EXPECT_TRUE(backlog() == std::vector<std::string>({"二"})) << "the backlog starts with the line alone";
    }
}
