// What one saved write costs: every coin picked up is stored and saved at once, so this is paid in play.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/PrefsStore.h"

namespace {

std::string TempStorePath() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rovanta-bench-XXXXXX").string();
    char* dir = ::mkdtemp(tmpl.data());
    return std::string(dir ? dir : ".") + "/prefs.sqlite";
}

void BM_SetIntAndSave(benchmark::State& state) {
    rv::log::SetEchoToStderr(false);
    const std::string path = TempStorePath();
    rv::PrefsStore store;
    store.Open(path);
    int coins = 0;
    for (auto _ : state) {
        store.SetInt("CoinsCountKey", ++coins);
        store.Save();
    }
    store.Close();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_SetIntAndSave)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    rv::log::SetEchoToStderr(false);
    const std::string path = TempStorePath();
    rv::PrefsStore store;
    store.Open(path);
    store.SetInt("CoinsCountKey", 12345);
    store.Save();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("CoinsCountKey"));
    store.Close();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
