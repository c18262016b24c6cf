// Music read from its file as it plays: the same samples the whole-file decoder gives, looping
// seamlessly, other rates converted, damaged files refused; and a streamed clip on a source.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MusicStream.h"
#include "engine/core/Paths.h"
#include "tests/engine/audio/AudioTestWav.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

namespace fs = std::filesystem;

class MusicStreamTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        AudioDevice::SetHeadless(true);
        ASSERT_TRUE(AudioDevice::Open());
        root = dir.path() + "/assets";
        fs::create_directories(root + "/Sounds/Music");
        test::WriteToneWav(root + "/Sounds/Music/tune.wav", 440, 1.0f);
        test::WriteToneWav(root + "/Sounds/Music/low.wav", 330, 0.5f, 22050);
        std::ofstream(root + "/Sounds/Music/broken.wav") << "RIFF\x10\0\0\0WAVEjunk";
        paths::SetAssetRoot(root);
        AudioClip::ClearCache();
    }
    void TearDown() override {
        WorldTest::TearDown();
        AudioClip::ClearCache();
    }
    std::unique_ptr<MusicStream> Open(const char* name) {
        return MusicStream::Open(root + "/Sounds/Music/" + name, AudioDevice::SampleRate(),
                                 AudioDevice::OutputChannels());
    }
    test::TempDir dir;
    std::string root;
};

TEST_F(MusicStreamTest, GivesTheSamplesOfTheWholeFileAndLoopsWithoutAGap) {
    const int ch = AudioDevice::OutputChannels(), rate = AudioDevice::SampleRate();
    ASSERT_EQ(rate, 44100);
    auto stream = Open("tune.wav");
    ASSERT_TRUE(stream);
    EXPECT_DOUBLE_EQ(stream->Seconds(), 1.0);
    Mix_Chunk* whole = Mix_LoadWAV((root + "/Sounds/Music/tune.wav").c_str());
    ASSERT_TRUE(whole);
    const auto* decoded = reinterpret_cast<const int16_t*>(whole->abuf);
    const int frames = int(whole->alen) / (2 * ch);
    ASSERT_EQ(frames, rate);
    // Read in mixer-sized pieces over one and a half passes, as the audio thread does.
    std::vector<int16_t> got(size_t(rate + rate / 2) * size_t(ch));
    for (size_t at = 0; at < got.size(); at += 1024 * size_t(ch))
        stream->Read(&got[at], int(std::min<size_t>(1024, (got.size() - at) / size_t(ch))), true);
    int differ = 0;
    for (size_t i = 0; i < got.size(); ++i) differ += got[i] != decoded[i % (size_t(frames) * size_t(ch))];
    EXPECT_EQ(differ, 0) << "streamed samples differ from the decoded file (the second pass is the loop)";
    Mix_FreeChunk(whole);

    // Without a loop the sound ends, and silence follows.
    auto once = Open("tune.wav");
    std::vector<int16_t> tail(size_t(rate + 500) * size_t(ch), 7);
    EXPECT_EQ(once->Read(tail.data(), rate + 500, false), rate);
    for (size_t i = size_t(rate) * size_t(ch); i < tail.size(); ++i) ASSERT_EQ(tail[i], 0);
}

TEST_F(MusicStreamTest, OtherRatesAreConvertedAndBadFilesRefused) {
    auto low = Open("low.wav");  // 22050 Hz mono
    ASSERT_TRUE(low);
    EXPECT_DOUBLE_EQ(low->Seconds(), 0.5);
    std::vector<int16_t> out(size_t(30000) * size_t(AudioDevice::OutputChannels()));
    const int n = low->Read(out.data(), 30000, false);
    // Half a second at the output's 44100 Hz; the rate converter may keep back its last few ms.
    EXPECT_NEAR(n, 22050, 1100);
    int loud = 0;
    for (int16_t v : out) loud += std::abs(v) > 6000;
    EXPECT_GT(loud, 1000);
    EXPECT_FALSE(Open("broken.wav"));
    EXPECT_FALSE(Open("missing.wav"));
    std::ofstream(root + "/Sounds/Music/fake.ogg") << "OggS but not really";
    EXPECT_FALSE(Open("fake.ogg"));
}

TEST_F(MusicStreamTest, AnOggFileStreamsToo) {
    const std::string ogg = root + "/Sounds/Music/song.ogg";
    const std::string cmd = "sox -n -r 44100 -c 2 '" + ogg + "' synth 0.6 sine 500 2>/dev/null";
    if (std::system(cmd.c_str()) != 0 || !fs::exists(ogg)) GTEST_SKIP() << "no sox with OGG output here";
    auto s = Open("song.ogg");
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->Seconds(), 0.6, 0.01);
    std::vector<int16_t> out(size_t(44100) * size_t(AudioDevice::OutputChannels()));
    EXPECT_NEAR(s->Read(out.data(), 44100, false), 0.6 * 44100, 64);
}

TEST_F(MusicStreamTest, AStreamedClipPlaysOnASourceWithoutBeingDecodedWhole) {
    AudioSystem audio;
    world->AddSystem(&audio);
    auto clip = AudioClip::LoadStreamed("Sounds/Music/tune");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->streamed());
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_EQ(AudioClip::LoadStreamed("Sounds/Music/tune"), clip);  // cached
    // What it keeps in memory is a short silence, not the second of sound (176 kB).
    EXPECT_LT(clip->chunk()->alen, 20000u);
    EXPECT_FALSE(AudioClip::LoadStreamed("Sounds/Music/broken"));
    AudioSource& s = world->CreateObject("Music").AddComponent<AudioSource>();
    s.SetClip(clip);
    s.Play();
    Frames(1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(Mix_GetChunk(s.mixerChannel()), clip->chunk());
    Frames(70);  // past its second: a clip that does not loop ends on the source's own clock
    EXPECT_FALSE(s.isPlaying());
    world->RemoveSystem(&audio);
}

}  // namespace
}  // namespace rv
