// What text costs: a label set to the same text every frame, a score label that changes, and a
// menu title shrunk to fit its button.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/text/TextBlock.h"

namespace {

rv::TextStyle LabelStyle() {
    rv::TextStyle s;
    s.size = 48;
    s.align = rv::TextAlign::Center;
    s.verticalAlign = rv::TextVerticalAlign::Middle;
    return s;
}

void BM_TextUnchangedEveryFrame(benchmark::State& state) {
    rv::TextBlock block;
    const std::string text = "Рекорд: 1250";
    block.Set(text, LabelStyle(), 600, 120);
    for (auto _ : state) benchmark::DoNotOptimize(block.Set(text, LabelStyle(), 600, 120));
}
BENCHMARK(BM_TextUnchangedEveryFrame);

void BM_TextScoreChanges(benchmark::State& state) {
    rv::TextBlock block;
    int score = 0;
    for (auto _ : state) block.Set(std::to_string(++score), LabelStyle(), 600, 120);
}
BENCHMARK(BM_TextScoreChanges)->Unit(benchmark::kMicrosecond);

void BM_TextBestFitTitle(benchmark::State& state) {
    static const char* kTitles[] = {"Daily gift", "Щоденний подарунок", "الهدية اليومية", "दैनिक उपहार", "每日礼物"};
    rv::TextStyle s = LabelStyle();
    s.size = 90;
    s.bestFit = true;
    rv::TextRenderer renderer;
    rv::TextImage image;
    int i = 0;
    for (auto _ : state) renderer.Draw(kTitles[i++ % 5], s, 360, 100, image);
}
BENCHMARK(BM_TextBestFitTitle)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    rv::log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
