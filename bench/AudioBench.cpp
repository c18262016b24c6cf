// What sound costs. The filter runs on the audio thread once per mixed block of 1024 frames (23 ms of
// sound): it must take a small part of that. PlaySound runs in play for every coin, jump and point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/LowPass.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/store/PrefsStore.h"
#include "game/audio/MusicBox.h"

namespace {

void BM_LowPassBlock(benchmark::State& state) {
    std::vector<int16_t> block(1024 * 2);
    for (size_t i = 0; i < block.size(); ++i) block[i] = int16_t(8000 * std::sin(0.05 * double(i)));
    rv::LowPassState filter;
    for (auto _ : state) {
        rv::ApplyLowPass(filter, 1000, 44100, block.data(), 1024, 2);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_LowPassBlock)->Unit(benchmark::kMicrosecond);

// A pool of four effect players, as the game scenes carry, taking one effect each frame.
void BM_PlaySoundOnPool(benchmark::State& state) {
    rv::log::SetEchoToStderr(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "rovanta-bench-XXXXXX").string();
    const std::string dir = ::mkdtemp(tmpl.data()) ? tmpl : ".";
    rv::paths::SetDataDir(dir);
    rv::paths::SetAssetRoot(ROVANTA_BENCH_ASSET_DIR);
    rv::AudioDevice::SetHeadless(true);
    {
        rv::World world;
        rv::GameObject& root = world.CreateObject("MusicBox");
        rv::GameObject& music = world.CreateObject("Music", &root);
        music.AddComponent<rv::AudioSource>();
        music.AddComponent<rv::AudioLowPassFilter>();
        rv::GameObject& sounds = world.CreateObject("Sounds", &root);
        for (int i = 0; i < 4; ++i) sounds.AddComponent<rv::AudioSource>();
        root.SetActive(false);
        auto& box = root.AddComponent<rovanta::MusicBox>();
        box.musicAudioGO = &music;
        box.soundAudioGO = &sounds;
        root.SetActive(true);
        for (auto _ : state) {
            rovanta::MusicBox::PlaySound("gatherCoin", 0, 0.1f);
            rv::AudioSource::UpdateAll(1.0f / 60.0f);
        }
        rovanta::MusicBox::ResetForTests();
    }
    rv::Prefs::Close();
    rv::AudioDevice::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlaySoundOnPool)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
