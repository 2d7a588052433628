// Loading a save deep in a long story: the saved line lies near the end of a 1 MB subevent that
// the prologue called with an argument, with a background, a still, a figure and music on the
// stage. Timed from the start-up (EventScene::initEvent: the store loaded from the slot, both
// levels pushed and walked to their places, the stage rebuilt) to the line shown by the first
// frame's dispatch. Target: 50 ms without the pictures, which are counted apart: every stage
// picture decodes its file on each load, so the same save is loaded with its stage variables
// and without them, and the difference is the pictures' share (stage_pictures_ms). The snapshot
// the automatic save takes of the restored line is timed too (snapshot_ms), and the walk a first
// snapshot in a newly called subevent of that size makes (first_snapshot_walk_ms).
#include "../support/StoryStage.hpp"
#include "data/GameDataUtil.hpp"
#include "story/player/StoryWalk.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr const char* kLong = "イベント・長編";

std::string lineKey(int n)
{
    return "第" + std::to_string(n) + "行、都の朝は静かに明けていく。\n花びらが風に舞っている";
}

std::string xmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "&#10;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// The pack: the prologue calls the long subevent, which has `lines` keyed lines with
// assignments and conditions between them. Returns the number of lines.
int writeLongStory(const std::filesystem::path& pack, std::size_t bytes)
{
    std::string body;
    std::string marks = "<root><" + std::string(kLong) + ">";
    int lines = 0;
    while (body.size() < bytes) {
        ++lines;
        std::string line = lineKey(lines);
        line.replace(line.find('\n'), 1, "<改行/>");
        body += "<話者>1</話者>\n" + line + "■\n";
        marks += "<data><text>" + xmlEscaped(lineKey(lines)) + "</text><num>" + std::to_string(lines) + "</num></data>";
        if (lines % 10 == 0)
            body += "<代入 変数名=\"進行状況.値\">" + std::to_string(lines) + "</代入>\n"
                    "<条件実行><条件><調査>進行状況.値 == 3</調査></条件><顔表示>20001</顔表示></条件実行>\n";
    }
    marks += "</" + std::string(kLong) + "><イベント・序章><data><text>はじまり</text><num>900000</num></data>"
             "</イベント・序章></root>";
    benchsupport::writeFile(pack / "story/start.tg",
                            "<サブイベント 名前=\"イベント・データ初期化\"></サブイベント>"
                            "<サブイベント 名前=\"イベント・序章\"><話者>-1</話者>はじまり■"
                            "<サブイベント呼び出し 引数1=\"進行状況.甲\">" + std::string(kLong) +
                                "</サブイベント呼び出し></サブイベント>"
                                "<サブイベント 名前=\"" + kLong + "\" 引数1=\"誰\">\n" + body + "</サブイベント>");
    benchsupport::writeFile(pack / "other/eventlist.tg",
                            "<table><row><名前>イベント・データ初期化</名前><ファイル名>start</ファイル名><ID番号>0</ID番号></row>"
                            "<row><名前>イベント・序章</名前><ファイル名>start</ファイル名><ID番号>1</ID番号></row>"
                            "<row><名前>" + std::string(kLong) + "</名前><ファイル名>start</ファイル名><ID番号>2</ID番号></row></table>");
    benchsupport::writeFile(pack / "idacc/reakmark.tg", marks);
    return lines;
}

// Slot `slot`: the snapshot of line `line` of the long subevent, inside the call; with
// `pictures` a background, a still, a figure and music on the stage.
void writeSave(int slot, int line, bool pictures)
{
    GameDataUtil::loadEventData(-1);
    GameDataUtil::setSubstituteGameData(engine::Value("1"), "進行状況.話者");
    if (pictures) {
        for (const auto& [path, value] : {std::pair<const char*, const char*>{"進行状況.現在会話背景", "5"},
                                          {"進行状況.現在スチル", "2"}, {"進行状況.現在WU[0]", "10001"},
                                          {"進行状況.現在ＢＧＭ", "1"}})
            GameDataUtil::setSubstituteGameData(engine::Value(value), path);
    }
    engine::Value call = engine::Value::makeDictionary();
    call.set("名前", engine::Value("イベント・序章"));
    call.set("リードマーク", engine::Value(kLong));
    call.set("引数1", engine::Value("進行状況.甲"));
    engine::Value lower = engine::Value::makeArray();
    lower.push(call);
    engine::Value parameters = engine::Value::makeDictionary();
    parameters.set("誰", engine::Value("朱"));
    engine::Value history = engine::Value::makeArray();
    for (int i = 0; i < 30; ++i) {
        engine::Value entry = engine::Value::makeDictionary();
        entry.set("name", engine::Value("朱雀"));
        entry.set("text", engine::Value(lineKey(line - 30 + i)));
        entry.set("voiceId", engine::Value("-1"));
        history.push(entry);
    }
    engine::Value snapshot = engine::Value::makeDictionary();
    snapshot.set("過去サブイベント", lower);
    snapshot.set("サブイベント", engine::Value(kLong));
    snapshot.set("シーン", engine::Value("0"));
    snapshot.set("イベント引数", parameters);
    snapshot.set("リードマーク", engine::Value::fromInt(line));
    snapshot.set("リードマーク本文", engine::Value(lineKey(line)));
    snapshot.set("履歴", history);
    GameDataUtil::saveEventData(snapshot, slot);
}

// One load of `slot`, from the start-up to the line shown.
engine::RefPtr<EventScene> loadOnce(int slot, double& seconds, bool& shown)
{
    auto story = EventScene::createWithLoadNumber(slot);
    const auto start = std::chrono::steady_clock::now();
    story->initEvent();
    story->update(1.0f / 60);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    shown = story->getFunctionId() == kEventFunctionID::OutputDaihon;
    return story;
}

void BM_RestoreDeepInALongStoryInsideACall(benchmark::State& state)
{
    benchsupport::StoryStage stage("story-restore");
    const int lines = writeLongStory(stage.pack(), 1 << 20);
    std::string whyNot;
    if (!stage.open(whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    writeSave(0, lines - 5, false);
    writeSave(1, lines - 5, true);

    double bare = 0, staged = 0;
    int loads = 0;
    for (auto _ : state) {
        double seconds[2] = {0, 0};
        for (int slot : {0, 1}) {
            bool shown = false;
            loadOnce(slot, seconds[slot], shown);
            if (!shown) {
                state.SkipWithError("the saved line did not come up: build the content first");
                return;
            }
        }
        state.SetIterationTime(seconds[0]);
        bare += seconds[0];
        staged += seconds[1];
        ++loads;
    }
    // What the automatic save of every line adds: the snapshot itself, and once per subevent the
    // walk the snapshot names its place by (a restore has made it already; a call makes it at
    // the first save).
    bool shown = false;
    double seconds = 0;
    engine::RefPtr<EventScene> story = loadOnce(0, seconds, shown);
    auto start = std::chrono::steady_clock::now();
    const bool snapshot = story->getBackupData().has_value();
    state.counters["snapshot_ms"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1000;
    start = std::chrono::steady_clock::now();
    StoryWalk walk(*story->getEventStack().back());
    state.counters["first_snapshot_walk_ms"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1000;
    if (!snapshot || walk.steps().empty()) state.SkipWithError("no snapshot of the restored line");

    state.counters["restore_ms"] = bare / loads * 1000;
    state.counters["with_stage_pictures_ms"] = staged / loads * 1000;
    state.counters["stage_pictures_ms"] = (staged - bare) / loads * 1000;
    state.counters["script_lines"] = lines;
    state.SetLabel("target: restore_ms < 50 (the stage's pictures apart)");
}
BENCHMARK(BM_RestoreDeepInALongStoryInsideACall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
