// The glossary's lists with all 512 rows in use: the ten tab passes with their stable sorts that
// opening the screen does, against one walk of the same table reading each row's key and flag
// (target: at most 20 × the walk). The rows spread over every tab's letters, every word unlocked.
#include "engine/base/Value.hpp"
#include "shell/YougoScene.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char* const kLetters[] = {"ｱ", "ｶ", "ｻ", "ﾀ", "ﾅ", "ﾊ", "ﾏ", "ﾔ", "ﾗ", "ﾜ", "ｲ", "ｷ", "ｼ", "ﾁ", "ﾆ", "ﾋ"};
constexpr int kRows = 512;

engine::Value fullTable()
{
    engine::Value rows = engine::Value::makeArray();
    for (int i = 0; i < kRows; ++i) {
        engine::Value row = engine::Value::makeDictionary();
        row.set("名前", engine::Value("語" + std::to_string(i)));
        // Descending suffixes so the sort has work to do.
        row.set("ソート用文字列", engine::Value(std::string(kLetters[i % 16]) + std::to_string(kRows - i)));
        row.set("有効フラグ", engine::Value("1"));
        rows.push(std::move(row));
    }
    return rows;
}

void BM_GlossaryTenTabPasses(benchmark::State& state)
{
    const engine::Value rows = fullTable();
    const std::string flags(kRows, '1');
    for (auto _ : state) {
        std::size_t listed = 0;
        for (int tab = 0; tab < YougoScene::kTabCount; ++tab) listed += YougoScene::listOfTab(tab, rows, flags).size();
        benchmark::DoNotOptimize(listed);
    }
}
BENCHMARK(BM_GlossaryTenTabPasses);

void BM_GlossaryOneWalk(benchmark::State& state)
{
    const engine::Value rows = fullTable();
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const engine::Value& row : rows.arrayItems())
            bytes += row.get("ソート用文字列").asString().size() + static_cast<std::size_t>(row.get("有効フラグ").asBool());
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_GlossaryOneWalk);

} // namespace

BENCHMARK_MAIN();
