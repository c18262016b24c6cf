// What the screens pay for their texts: every label is set from a lookup on every frame, and the shop
// reads its catalogues on every opening and unlock.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/store/PrefsStore.h"
#include "game/core/FactModel.h"
#include "game/core/SkinModel.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"

namespace {

using rovanta::TextKeys;
using rovanta::Utilities;

// The packaged assets and a fresh store in a temporary folder, removed at the end.
class Installation {
public:
    explicit Installation(const char* language) {
        rv::log::SetEchoToStderr(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "rovanta-bench-XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        dir_ = made ? made : ".";
        rv::paths::SetAssetRoot(ROVANTA_BENCH_ASSET_DIR);
        rv::paths::SetDataDir(dir_);
        rv::Prefs::Close();
        Utilities::ResetForTests();
        rv::Prefs::SetString("LastSelectedLanguageKey", language);
        rv::Prefs::Save();
    }
    ~Installation() {
        rv::Prefs::Close();
        Utilities::ResetForTests();
        std::filesystem::remove_all(dir_);
    }

private:
    std::string dir_;
};

// One frame's worth of lookups of a busy screen: every key the screens use, once.
void BM_LocalizedStringAllKeys(benchmark::State& state) {
    Installation install(state.range(0) == 0 ? "EN" : "AR");
    Utilities::LocalizedString(TextKeys::kPause);  // the table loads once, outside the timing
    for (auto _ : state)
        for (const char* key : TextKeys::kAll) benchmark::DoNotOptimize(Utilities::LocalizedString(key).size());
    state.SetItemsProcessed(state.iterations() * int64_t(TextKeys::kAll.size()));
}
BENCHMARK(BM_LocalizedStringAllKeys)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Loading and shaping the Arabic table, paid once per process when the player picks Arabic.
void BM_LoadArabicTable(benchmark::State& state) {
    Installation install("AR");
    for (auto _ : state) benchmark::DoNotOptimize(Utilities::GetLocalizationDictionary("AR").size());
}
BENCHMARK(BM_LoadArabicTable)->Unit(benchmark::kMicrosecond);

// Opening the shop: both catalogues read with the bought flag of every item, and the badge.
void BM_ShopCatalogues(benchmark::State& state) {
    Installation install("EN");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Utilities::GetAllFactModels().size());
        benchmark::DoNotOptimize(Utilities::GetAllSkinModels().size());
        Utilities::UpdateIsAbilityToBuySomething();
    }
}
BENCHMARK(BM_ShopCatalogues)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
