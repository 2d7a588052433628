// The story player's own work per frame while a line is revealed: one Director::mainLoop with its
// actions, EventScene's frame (state machine, end-of-reveal and auto checks, input) and the text's
// reveal step, on a three-line line at the slowest speed. Drawing is bench/frame's. Target: under
// 0.05 ms per frame. The scene runs for real: headless GL for the font, the desktop host headless,
// the game data of the built content, and a one-line script in front of it.
#include "../support/StoryStage.hpp"
#include "stage/EventNovelNode.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_StoryFrameWhileRevealing(benchmark::State& state)
{
    benchsupport::StoryStage stage("story");
    benchsupport::writeStoryPack(stage.pack(), "<話者>-1</話者>"
                                               "都の<用語>用語・神獣</用語>は、春の朝に目を覚ます。<改行/>"
                                               "<ルビ>ルビ・朱雀門</ルビ>の上を、花びらが舞っている。<改行/>"
                                               "鐘の音が、遠くまで響いていく■");
    std::string whyNot;
    if (!stage.open(whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    GameDataUtil::getCoreDataObject("環境設定")->set("台詞速度", engine::Value("0"));   // the slowest reveal
    if (!stage.startUntilLine(200)) {
        state.SkipWithError("the line did not come up: build the content first");
        return;
    }
    NovelLabel* label = stage.story()->getNovelNode()->getNovelLabel();

    // Whole frames of the director, drawing left out (on demand, never asked): the actions, the
    // story's frame and the reveal's step, as the program runs them. Calling the two update()s by
    // hand timed a few loads and stores the compiler kept in registers.
    engine::Director::shared().setDrawOnDemand(true);
    int restarts = 0;
    for (auto _ : state) {
        stage.frame();
        if (label->isEndText()) {
            state.PauseTiming();
            label->moveStart(0);
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.counters["reveals_restarted"] = restarts;
    state.SetLabel("target: < 0.05 ms per frame");
}
BENCHMARK(BM_StoryFrameWhileRevealing)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
