// Loading a 1 MB story file into an Event and walking all of it (every record assembled), set
// against TinyXML-2's bare parse of the same bytes. Target: the load and walk take at most 2x
// the bare parse. Both are timed in the same run; the counters give each and their ratio.
#include "story/script/Event.hpp"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <chrono>

namespace {

// A story-like subevent: speakers, pages, values, ruby and glossary words, conditions, cases,
// comments, repeated until the text is at least `bytes` long.
std::string makeStory(size_t bytes)
{
    const std::string block =
        "<話者>1</話者>\n"
        "おはよう、<値>主人公.名</値>。<ルビ>5</ルビ>で待っていた▼\n"
        "<用語>3</用語>の加護を受けた都に、始まりの鐘が鳴る。<改行/>春の朝だった■\n"
        "<!-- 場面の切り替え -->\n"
        "<条件実行><条件><論理積><調査>進行状況.フェイズ == 1</調査><調査>主要キャラ[0].縁 &gt;= 5</調査></論理積></条件>"
        "<代入 変数名=\"進行状況.人数カウンタ\">進行状況.人数カウンタ+1</代入>\n"
        "<話者>-1</話者>\n所持数は<値>進行状況.アイテム所持数[0]</値>個<不可視>再</不可視>■\n</条件実行>\n"
        "<場合別実行 値=\"量\"><場合 値=\"5\"><代入 変数名=\"a\">1</代入></場合><場合外><代入 変数名=\"a\">2</代入></場合外></場合別実行>\n"
        "<質問 表情=\"50000002\">どう答える？</質問>\n"
        "<浮動>――そして物語は続く■</浮動>\n";
    std::string text = "<サブイベント 名前=\"長い物語\">\n";
    while (text.size() < bytes) text += block;
    text += "</サブイベント>\n";
    return text;
}

class BenchContext : public EventContext {
public:
    explicit BenchContext(const std::string& story) : m_story(story) {}
    std::optional<std::string> loadScriptText(const std::string&) override { return m_story; }
    std::optional<std::string> getGameDataObject(const std::string& expression, const EventParameters&) override
    {
        if (expression == "主人公.名") return std::string("さやね");
        return expression;
    }
    engine::RefPtr<EventWord> getYougoWord(int id) override { return EventWord::create("神獣", "しんじゅう", true, id, 2); }
    engine::RefPtr<EventWord> getRubyWord(int id) override { return EventWord::create("朱雀門", "すざくもん", false, id, 3); }
    std::string getNowWashaId() override { return "1"; }
    std::string getHeroineInitialName() override { return "さやね"; }

private:
    const std::string& m_story;
};

void LoadAndWalkAgainstBareParse(benchmark::State& state)
{
    const std::string story = makeStory(1 << 20);
    BenchContext context(story);
    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0, eventSeconds = 0;
    size_t records = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        {
            tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
            document.Parse(story.data(), story.size());
            benchmark::DoNotOptimize(document.FirstChild());
        }
        auto middle = Clock::now();
        {
            auto event = Event::create(context);
            event->parse("story/long.tg", "長い物語");
            for (event->nextEvent(); !event->isEndEvent(); event->nextEvent()) {
                if (event->isEnableNovel()) ++records;
                benchmark::DoNotOptimize(event->getNowEventElement());
            }
        }
        auto end = Clock::now();
        bareSeconds += std::chrono::duration<double>(middle - start).count();
        eventSeconds += std::chrono::duration<double>(end - middle).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["bare_parse_ms"] = bareSeconds / iterations * 1000;
    state.counters["load_walk_ms"] = eventSeconds / iterations * 1000;
    state.counters["ratio"] = eventSeconds / bareSeconds;
    state.counters["records"] = static_cast<double>(records) / iterations;
    state.SetBytesProcessed(static_cast<int64_t>(story.size()) * state.iterations());
}
BENCHMARK(LoadAndWalkAgainstBareParse)->Unit(benchmark::kMillisecond);

} // namespace
