// A story line far longer than any window shows (160000 characters): the label that held it takes
// the next line. Target: linear in the length, a few milliseconds per 100000 glyphs; removing the
// glyphs one by one was quadratic and froze the game for minutes.
#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/text/LabelBMFont.hpp"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

void BM_LongLineReplaced(benchmark::State& state)
{
    logging::setQuiet(true);
    FileUtils::shared().setSearchPaths({MIRAV_CONTENT_DIR});
    const std::string unit = "あいうえお";
    std::string line;
    for (long i = 0; i < state.range(0) / 5; ++i) line += unit;
    auto label = LabelBMFont::create("", "testFont.fnt");
    if (!label) {
        state.SkipWithError("testFont.fnt did not load");
        return;
    }
    for (auto _ : state) {
        label->setString(line);
        label->setString("つぎのぎょう");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongLineReplaced)->RangeMultiplier(4)->Range(10000, 160000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
