#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/core/Constants.h"
#include "game/core/SoundNames.h"

namespace rovanta {
namespace {

// Every sound the game asks for is made at build time into the asset folder.
class GameSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        rv::log::SetEchoToStderr(std::getenv("ROVANTA_TEST_LOG") != nullptr);
        rv::log::ResetProblemCount();
        rv::paths::SetAssetRoot(ROVANTA_TEST_ASSET_DIR);
        rv::AudioDevice::SetHeadless(true);
    }
};

struct Pcm {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

Pcm ReadWav(const std::string& file) {
    Pcm p;
    std::ifstream in(file, std::ios::binary);
    char id[4];
    uint32_t size = 0;
    in.read(id, 4).read(reinterpret_cast<char*>(&size), 4).read(id, 4);
    while (in.read(id, 4) && in.read(reinterpret_cast<char*>(&size), 4)) {
        if (std::memcmp(id, "fmt ", 4) == 0) {
            std::vector<char> fmt(size);
            in.read(fmt.data(), size);
            p.channels = *reinterpret_cast<uint16_t*>(&fmt[2]);
            p.rate = int(*reinterpret_cast<uint32_t*>(&fmt[4]));
            p.bits = *reinterpret_cast<uint16_t*>(&fmt[14]);
        } else if (std::memcmp(id, "data", 4) == 0) {
            p.samples.resize(size / 2);
            in.read(reinterpret_cast<char*>(p.samples.data()), size);
        } else {
            in.seekg(size, std::ios::cur);
        }
    }
    return p;
}

// Decoded by libvorbisfile, which gives back exactly the samples that were encoded: the encoder's
// padding at either end is cut by the stream's granule positions.
Pcm ReadOgg(const std::string& file) {
    Pcm p;
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return p;
    const vorbis_info* info = ov_info(&vf, -1);
    p.channels = info->channels;
    p.rate = int(info->rate);
    p.bits = 16;
    char buf[8192];
    int section = 0;
    long n;
    while ((n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0) {
        const size_t at = p.samples.size();
        p.samples.resize(at + size_t(n) / 2);
        std::memcpy(p.samples.data() + at, buf, size_t(n));
    }
    ov_clear(&vf);
    return p;
}

// The sound the game plays for `path` (no extension), as samples: the build packages each sound as
// Ogg Vorbis or WAV, and the game takes the .ogg first.
Pcm ReadSound(const std::string& path) {
    const std::string base = rv::paths::AssetRoot() + "/" + path;
    if (std::filesystem::exists(base + ".ogg")) return ReadOgg(base + ".ogg");
    return ReadWav(base + ".wav");
}

double Peak(const Pcm& p) {
    int m = 0;
    for (int16_t s : p.samples) m = std::max(m, std::abs(int(s)));
    return m / 32768.0;
}

TEST_F(GameSoundsTest, EveryEffectIsShortCleanAndGentle) {
    // The loudest volume its callers play each at, where below full: quiet callers get louder files.
    const std::map<std::string_view, float> softer = {{SoundNames::kButtonTap4, 0.2f}, {SoundNames::kGatherCoin, 0.1f},
                                                      {SoundNames::kPlusOne, 0.05f},   {SoundNames::kHopperJump, 0.1f},
                                                      {SoundNames::kPowerUp, 0.2f},    {SoundNames::kPowerUp2, 0.2f},
                                                      {SoundNames::kArrowTick, 0.5f}};
    for (const char* name : SoundNames::kAll) {
        const auto quiet = softer.find(name);
        const float volume = quiet == softer.end() ? 1.0f : quiet->second;
        const std::string path = std::string("Sounds/SFX/") + name;
        auto clip = rv::AudioClip::Load(path);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.02f) << name;
        EXPECT_LT(clip->length(), 1.5f) << name;
        const Pcm pcm = ReadSound(path);
        EXPECT_EQ(pcm.bits, 16) << name;
        // Heard at the caller's volume, no effect comes out louder than half of full scale.
        EXPECT_LE(Peak(pcm) * volume, 0.5) << name;
        EXPECT_GE(Peak(pcm), 0.3) << name;
        // It ends on silence, so stopping or finishing never clicks.
        EXPECT_LT(std::abs(pcm.samples.back()), 64) << name;
    }
    // The wheel's arrow ticks many times a second during a fast spin.
    EXPECT_LT(rv::AudioClip::Load(std::string("Sounds/SFX/") + SoundNames::kArrowTick)->length(), 0.05f);
    EXPECT_EQ(rv::log::ProblemCount(), 0);
}

TEST_F(GameSoundsTest, EveryTuneLoopsWithoutAClick) {
    for (const char* name : {Constants::MainMusicKey, Constants::DriveMusicKey, Constants::FerryMusicKey}) {
        const std::string path = std::string("Sounds/Music/") + name;
        auto clip = rv::AudioClip::Load(path);
        ASSERT_TRUE(clip) << name;
        EXPECT_GE(clip->length(), 30.0f) << name;
        EXPECT_LE(clip->length(), 90.0f) << name;
        const Pcm pcm = ReadSound(path);
        ASSERT_EQ(pcm.channels, 2) << name;
        EXPECT_LE(Peak(pcm), 0.4) << name;
        // Across the seam (last frame to first) the wave steps no more than it does between
        // neighbouring samples in the loudest part of the tune.
        const size_t frames = pcm.samples.size() / 2;
        for (int c = 0; c < 2; ++c) {
            int largest = 0;
            for (size_t i = 1; i < frames; ++i)
                largest = std::max(largest, std::abs(pcm.samples[i * 2 + c] - pcm.samples[(i - 1) * 2 + c]));
            const int seam = std::abs(pcm.samples[size_t(c)] - pcm.samples[(frames - 1) * 2 + c]);
            EXPECT_LE(seam, largest / 4) << name << " channel " << c;
        }
    }
}

}  // namespace
}  // namespace rovanta
