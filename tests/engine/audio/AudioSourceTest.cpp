#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/AudioTestWav.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

namespace fs = std::filesystem;

// A world with the audio step, an asset root of its own holding a short beep, a long hum and a
// high whistle, and the output on the dummy driver (no sound card in CI).
class AudioSourceTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        AudioDevice::SetHeadless(true);
        root = dir.path() + "/assets";
        fs::create_directories(root + "/Sounds/SFX");
        test::WriteToneWav(root + "/Sounds/SFX/beep.wav", 880, 0.25f);
        test::WriteToneWav(root + "/Sounds/SFX/hum.wav", 220, 0.5f);
        test::WriteToneWav(root + "/Sounds/SFX/whistle.wav", 5000, 0.5f);
        std::ofstream(dir.path() + "/secret.wav") << "not a sound";
        std::ofstream(root + "/Sounds/SFX/broken.wav") << "RIFF but not really";
        paths::SetAssetRoot(root);
        AudioClip::ClearCache();
        world->AddSystem(&audio);
    }
    void TearDown() override {
        world->RemoveSystem(&audio);
        WorldTest::TearDown();
        AudioClip::ClearCache();
    }
    AudioSource& NewSource(const char* clip) {
        auto& s = world->CreateObject("Speaker").AddComponent<AudioSource>();
        s.SetClip(AudioClip::Load(clip));
        return s;
    }
    test::TempDir dir;
    std::string root;
    AudioSystem audio;
};

TEST_F(AudioSourceTest, ClipsLoadByPathWithoutExtensionOnceAndAreCached) {
    ASSERT_TRUE(AudioDevice::Open());
    EXPECT_EQ(AudioDevice::DriverName(), "dummy");
    auto beep = AudioClip::Load("Sounds/SFX/beep");
    ASSERT_TRUE(beep);
    EXPECT_NEAR(beep->length(), 0.25f, 0.002f);
    EXPECT_EQ(beep->name(), "Sounds/SFX/beep");
    EXPECT_EQ(AudioClip::Load("Sounds/SFX/beep"), beep);  // the same decoded clip, not a second copy
    EXPECT_EQ(AudioClip::Load("Sounds/SFX/beep.wav")->length(), beep->length());
    EXPECT_EQ(log::ProblemCount(), 0);
}

TEST_F(AudioSourceTest, AnOggClipIsTakenBeforeAWavOfTheSameName) {
    // The game ships WAV files made at build time; OGG is for sounds added by hand. sox encodes one.
    const std::string ogg = root + "/Sounds/SFX/beep.ogg";
    const std::string cmd = "sox -n -r 44100 -c 1 '" + ogg + "' synth 0.4 sine 660 2>/dev/null";
    if (std::system(cmd.c_str()) != 0 || !fs::exists(ogg)) GTEST_SKIP() << "no sox with OGG output here";
    auto clip = AudioClip::Load("Sounds/SFX/beep");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.4f, 0.01f);  // the OGG, not the 0.25 s WAV beside it
    AudioSource& s = world->CreateObject("Speaker").AddComponent<AudioSource>();
    s.SetClip(clip);
    s.Play();
    Frames(1);
    EXPECT_EQ(Mix_GetChunk(s.mixerChannel()), clip->chunk());
}

TEST_F(AudioSourceTest, AMissingOrOutsideClipIsNothingWithOneLogLine) {
    struct Case {
        const char* path;
    };
    const Case cases[] = {{"Sounds/SFX/noSuchSound"}, {"../secret"}, {"/etc/passwd"}, {""}, {"Sounds/SFX/broken"}};
    for (const Case& c : cases) {
        log::ResetProblemCount();
        EXPECT_FALSE(AudioClip::Load(c.path)) << c.path;
        EXPECT_FALSE(AudioClip::Load(c.path)) << c.path;
        EXPECT_EQ(log::ProblemCount(), 1) << c.path;  // asked twice, told once
    }
    // A source given the missing clip plays nothing and says nothing more.
    log::ResetProblemCount();
    AudioSource& s = NewSource("Sounds/SFX/noSuchSound");
    s.Play();
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(log::ProblemCount(), 0);
}

TEST_F(AudioSourceTest, ASourcePlaysItsClipAtItsVolumeUntilTheClipEnds) {
    AudioSource& s = NewSource("Sounds/SFX/beep");
    s.SetVolume(0.5f);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    Frames(1);
    const int ch = s.mixerChannel();
    ASSERT_GE(ch, 0);
    EXPECT_EQ(Mix_Playing(ch), 1);
    EXPECT_EQ(Mix_GetChunk(ch), s.clip()->chunk());
    EXPECT_EQ(Mix_Volume(ch, -1), 64);  // half of the mixer's 128
    s.SetMute(true);
    EXPECT_EQ(Mix_Volume(ch, -1), 0);
    EXPECT_TRUE(s.isPlaying());  // a muted source plays on, silently
    s.SetMute(false);
    EXPECT_EQ(Mix_Volume(ch, -1), 64);

    // 0.25 s of clip: still going after 14 frames (0.233 s), over after 15 (0.25 s), on the game's clock.
    Frames(14);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 14.0f / 60.0f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Mix_Playing(ch), 0);
}

TEST_F(AudioSourceTest, ALoopingSourcePlaysUntilStoppedAndPausedTimeDoesNotStopIt) {
    AudioSource& s = NewSource("Sounds/SFX/beep");
    s.Play();
    s.SetLoop(true);        // set in the same frame as Play: counts for this start
    Time::SetTimeScale(0);  // the game is paused; sound runs on real time
    Frames(60);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_LT(s.time(), 0.25f);
    EXPECT_EQ(Mix_Playing(s.mixerChannel()), 1);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Mix_Playing(s.mixerChannel()), 0);
}

TEST_F(AudioSourceTest, PlayAgainRestartsAndANewClipStopsTheOld) {
    AudioSource& s = NewSource("Sounds/SFX/hum");
    s.Play();
    Frames(10);
    s.Play();
    Frames(1);
    EXPECT_NEAR(s.time(), 0.0f, 1e-6f);
    Frames(1);
    EXPECT_NEAR(s.time(), 1.0f / 60.0f, 1e-4f);
    s.SetClip(AudioClip::Load("Sounds/SFX/beep"));
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    Frames(1);
    EXPECT_EQ(Mix_GetChunk(s.mixerChannel()), s.clip()->chunk());
}

TEST_F(AudioSourceTest, SourcesHaveChannelsOfTheirOwnAndGiveThemBack) {
    const int before = AudioDevice::ChannelsInUse();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 20; ++i) {  // more than the mixer starts with
        sources.push_back(&NewSource("Sounds/SFX/beep"));
        sources.back()->Play();
    }
    Frames(1);
    std::set<int> channels;
    for (AudioSource* s : sources) {
        EXPECT_EQ(Mix_Playing(s->mixerChannel()), 1);
        channels.insert(s->mixerChannel());
    }
    EXPECT_EQ(channels.size(), sources.size());
    for (AudioSource* s : sources) world->Destroy(s->gameObject());
    Frames(1);
    EXPECT_EQ(AudioDevice::ChannelsInUse(), before);
}

// The mix as the output receives it, read on the audio thread after every channel was mixed.
std::atomic<double> gSumSquares{0};
std::atomic<long> gSamples{0};
void SDLCALL Capture(void*, Uint8* stream, int len) {
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    double sum = 0;
    for (int i = 0; i < len / 2; ++i) sum += double(s[i]) * s[i];
    gSumSquares = gSumSquares + sum;
    gSamples = gSamples + len / 2;
}
// RMS of the next `samples` samples the output takes (the dummy driver takes them in real time; a
// loaded machine may be slower, so this waits up to 10 s).
double MixRms(long samples) {
    gSumSquares = 0;
    gSamples = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (gSamples < samples && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return gSamples > 0 ? std::sqrt(gSumSquares / double(gSamples)) : -1;
}

TEST_F(AudioSourceTest, AFilterOnAPlayingSourceMufflesAsItsCutoffChanges) {
    AudioSource& s = NewSource("Sounds/SFX/whistle");
    auto& filter = s.gameObject().AddComponent<AudioLowPassFilter>();
    s.SetLoop(true);
    s.Play();
    Frames(1);
    Mix_SetPostMix(Capture, nullptr);
    // Two mixed blocks (2 x 1024 stereo frames) let a change through; then measure about 0.2 s.
    constexpr long kSettle = 4 * 2048, kMeasure = 8 * 2048;
    MixRms(kSettle);
    const double open = MixRms(kMeasure);
    filter.SetCutoffFrequency(1000);
    MixRms(kSettle);
    const double muffled = MixRms(kMeasure);
    filter.SetCutoffFrequency(AudioLowPassFilter::kOpenCutoffHz);
    MixRms(kSettle);
    const double reopened = MixRms(kMeasure);
    Mix_SetPostMix(nullptr, nullptr);
    ASSERT_GT(open, 1000) << "the dummy output should consume the mix in real time";
    EXPECT_LT(muffled, 0.1 * open);
    EXPECT_GT(reopened, 0.8 * open);
}

}  // namespace
}  // namespace rv
