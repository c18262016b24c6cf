#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/store/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "game/audio/MusicBox.h"
#include "game/core/Constants.h"
#include "game/core/Utilities.h"
#include "tests/support/GameTest.h"

namespace rovanta {
namespace {

// A scene holding the MusicBox as a scene would: a music child with its source and filter, and a
// sounds child carrying the pool. Sounds are the game's own synthesized assets, played through the
// dummy audio driver.
class MusicBoxTest : public test::GameTest {
protected:
    static constexpr int kPool = 3;
    void SetUp() override {
        GameTest::SetUp();
        rv::paths::SetDataDir(dir.path());
        world->AddSystem(&tweens);
        world->AddSystem(&audio);
        world->RegisterScene("AudioScene", [](rv::World& w) { MusicBox::AddToScene(w, kPool); });
        // A scene that places the box by hand, its music source starting silent.
        world->RegisterScene("HandPlacedScene", [](rv::World& w) {
            rv::GameObject& root = w.CreateObject("MusicBox");
            rv::GameObject& music = w.CreateObject("Music", &root);
            music.AddComponent<rv::AudioSource>().SetVolume(0);
            music.AddComponent<rv::AudioLowPassFilter>().SetCutoffFrequency(MusicBox::kClearCutoffHz);
            rv::GameObject& sounds = w.CreateObject("Sounds", &root);
            for (int i = 0; i < kPool; ++i) sounds.AddComponent<rv::AudioSource>();
            auto& box = root.AddComponent<MusicBox>();
            box.musicAudioGO = &music;
            box.soundAudioGO = &sounds;
        });
    }
    void TearDown() override {
        rv::tween::KillAll();
        world->RemoveSystem(&audio);
        world->RemoveSystem(&tweens);
        GameTest::TearDown();
    }
    void Seconds(float s) { Frames(int(std::lround(s * 60.0f))); }
    rv::AudioSource& Music() { return *MusicBox::musicAudioSource.Get(); }
    rv::AudioSource& Pool(int i) { return *MusicBox::allSoundAudioSources[size_t(i)].Get(); }
    static std::string ClipName(const rv::AudioSource& s) { return s.clip() ? s.clip()->name() : "(none)"; }

    rv::test::TempDir dir;
    rv::TweenSystem tweens;
    rv::AudioSystem audio;
};

TEST_F(MusicBoxTest, OneInstanceForTheProcessWithItsPoolAndTheFirstLaunchFadesIn) {
    world->LoadSceneNow("HandPlacedScene");
    MusicBox* first = MusicBox::instance.Get();
    ASSERT_TRUE(first);
    ASSERT_TRUE(MusicBox::musicAudioSource);
    ASSERT_TRUE(MusicBox::musicLowPassFilter);
    EXPECT_EQ(MusicBox::allSoundAudioSources.size(), size_t(kPool));
    EXPECT_EQ(rv::Time::TargetFrameRate(), 60);
    // Nothing stored yet: the box applies "not muted", stores it and the music fades up over 1 s.
    EXPECT_FALSE(MusicBox::isMuted());
    EXPECT_TRUE(rv::Prefs::HasKey(Constants::IsMutedSoundKey));
    Seconds(0.5f);
    EXPECT_GT(Music().volume(), 0.5f);
    EXPECT_LT(Music().volume(), 1.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Music().volume(), 1.0f);
    world->LoadSceneNow("AudioScene");  // the menu entered again brings a second copy
    Frames(1);
    EXPECT_EQ(MusicBox::instance.Get(), first);
    std::vector<MusicBox*> boxes;
    world->FindComponents(boxes);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(MusicBox::allSoundAudioSources.size(), size_t(kPool));
    for (const auto& h : MusicBox::allSoundAudioSources) EXPECT_TRUE(h);
}

TEST_F(MusicBoxTest, ABoxInALaterWorldPlaysThroughItsOwnPool) {
    world->LoadSceneNow("AudioScene");
    Frames(1);
    // The world ends with its box; nothing resets the box's process-wide references.
    rv::tween::KillAll();
    world->RemoveSystem(&audio);
    world->RemoveSystem(&tweens);
    world.reset();
    world = std::make_unique<rv::World>();
    world->AddSystem(&tweens);
    world->AddSystem(&audio);
    world->RegisterScene("AudioScene", [](rv::World& w) { MusicBox::AddToScene(w, kPool); });
    world->LoadSceneNow("AudioScene");
    ASSERT_TRUE(MusicBox::instance);
    ASSERT_EQ(MusicBox::allSoundAudioSources.size(), size_t(kPool));
    for (const auto& h : MusicBox::allSoundAudioSources) EXPECT_TRUE(h);
    // With every player busy the first one is cut off for the new sound, not an empty old entry.
    for (int i = 0; i < kPool; ++i) MusicBox::PlaySound("successUnlock", 0, 1);
    Frames(1);
    MusicBox::PlaySound("gatherCoin", 0, 0.1f);
    EXPECT_EQ(ClipName(Pool(0)), "Sounds/SFX/gatherCoin");
}

TEST_F(MusicBoxTest, AStoredMuteIsAppliedWhenTheBoxIsCreated) {
    rv::Prefs::SetInt(Constants::IsMutedSoundKey, 1);
    rv::Prefs::Save();
    world->LoadSceneNow("AudioScene");
    EXPECT_FALSE(Music().mute());  // fading out first
    Seconds(0.5f);
    EXPECT_TRUE(Music().mute());
    for (int i = 0; i < kPool; ++i) EXPECT_TRUE(Pool(i).mute());
    MusicBox::PlaySound("gatherCoin", 0, 0.1f);
    EXPECT_TRUE(Pool(0).mute());  // played, silently
}

TEST_F(MusicBoxTest, TheSameTrackTwiceChangesNothing) {
    world->LoadSceneNow("AudioScene");
    MusicBox::PlayMusic(Constants::MainMusicKey, true);
    Seconds(1.2f);
    ASSERT_EQ(ClipName(Music()), "Sounds/Music/mainMusic");
    EXPECT_FLOAT_EQ(Music().volume(), 1);
    const float before = Music().time();
    const int tweensBefore = rv::tween::ActiveCount();
    MusicBox::PlayMusic(Constants::MainMusicKey, true);
    EXPECT_EQ(rv::tween::ActiveCount(), tweensBefore);
    Seconds(0.25f);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_FLOAT_EQ(Music().volume(), 1);
    EXPECT_NEAR(Music().time(), before + 0.25f, 0.02f);  // not restarted
}

TEST_F(MusicBoxTest, MusicChangesWithAFadeAndTheLastCompletingFadeWins) {
    world->LoadSceneNow("AudioScene");
    Seconds(1.0f);  // the start-up unmute fade is done
    MusicBox::PlayMusic(Constants::MainMusicKey, true);
    Seconds(0.25f);
    EXPECT_LT(Music().volume(), 0.5f);  // fading out (quadratic ease-out: 0.25 left at half time)
    EXPECT_GT(Music().volume(), 0.1f);
    MusicBox::PlayMusic(Constants::DriveMusicKey, true);  // asked again while the first fade runs
    EXPECT_EQ(MusicBox::currentMusic, Constants::DriveMusicKey);
    Seconds(0.3f);  // the first fade has completed: its clip started
    EXPECT_EQ(ClipName(Music()), "Sounds/Music/mainMusic");
    Seconds(0.25f);  // the second has completed too: its clip replaces the first
    EXPECT_EQ(ClipName(Music()), "Sounds/Music/driveMusic");
    Seconds(1.0f);
    EXPECT_EQ(ClipName(Music()), "Sounds/Music/driveMusic");
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_TRUE(Music().loop());
    EXPECT_FLOAT_EQ(Music().volume(), 1);
}

TEST_F(MusicBoxTest, MutingWhilePausedIsImmediateAndOtherwiseFades) {
    world->LoadSceneNow("AudioScene");
    Seconds(1.0f);
    Utilities::DoPause();
    MusicBox::MuteSound(true);
    EXPECT_TRUE(MusicBox::isMuted());
    EXPECT_TRUE(Music().mute());
    for (int i = 0; i < kPool; ++i) EXPECT_TRUE(Pool(i).mute());
    Music().SetVolume(0.3f);
    MusicBox::MuteSound(false);
    EXPECT_FALSE(MusicBox::isMuted());
    EXPECT_FALSE(Music().mute());
    EXPECT_FLOAT_EQ(Music().volume(), 1);
    for (int i = 0; i < kPool; ++i) EXPECT_FLOAT_EQ(Pool(i).volume(), 1);

    Utilities::currentGameState = GameStateInGame;
    rv::Time::SetTimeScale(1);
    MusicBox::MuteSound(true);
    Seconds(0.25f);
    EXPECT_FALSE(Music().mute());
    EXPECT_GT(Music().volume(), 0);
    EXPECT_LT(Music().volume(), 1);
    Seconds(0.3f);
    EXPECT_TRUE(Music().mute());
    EXPECT_FLOAT_EQ(Music().volume(), 0);
}

TEST_F(MusicBoxTest, UnmutingDuringTheMuteFadeIsNotUndoneWhenThatFadeWouldHaveEnded) {
    world->LoadSceneNow("AudioScene");
    Seconds(1.0f);
    MusicBox::MuteSound(true);
    Seconds(0.2f);
    MusicBox::MuteSound(false);
    Seconds(1.5f);
    EXPECT_FALSE(MusicBox::isMuted());
    EXPECT_FALSE(Music().mute());
    EXPECT_FLOAT_EQ(Music().volume(), 1);
}

TEST_F(MusicBoxTest, EffectsTakeTheFirstIdleSourceAndAFullPoolRestartsTheFirst) {
    world->LoadSceneNow("AudioScene");
    Seconds(1.0f);
    MusicBox::PlaySound("successUnlock", 0, 1);  // 1.1 s
    MusicBox::PlaySound("hopperCrash", 0, 1);    // 0.8 s
    MusicBox::PlaySound("buttonTap2", 0.5f, 1);  // 0.06 s
    Seconds(0.1f);
    EXPECT_FALSE(Pool(2).isPlaying());
    MusicBox::PlaySound("powerUp", -0.5f, 0.2f);  // the third is idle again
    EXPECT_EQ(ClipName(Pool(2)), "Sounds/SFX/powerUp");
    EXPECT_FLOAT_EQ(Pool(2).panStereo(), -0.5f);
    Frames(1);
    for (int i = 0; i < kPool; ++i) EXPECT_TRUE(Pool(i).isPlaying()) << i;
    const float secondAt = Pool(1).time();
    MusicBox::PlaySound("gatherCoin", 0, 0.1f);  // all busy: the first is cut off
    Frames(1);
    EXPECT_EQ(ClipName(Pool(0)), "Sounds/SFX/gatherCoin");
    EXPECT_FLOAT_EQ(Pool(0).volume(), 0.1f);
    EXPECT_FLOAT_EQ(Pool(0).panStereo(), 0);
    EXPECT_NEAR(Pool(0).time(), 0, 1e-6);
    EXPECT_EQ(ClipName(Pool(1)), "Sounds/SFX/hopperCrash");
    EXPECT_NEAR(Pool(1).time(), secondAt + 1.0f / 60, 1e-4);
}

TEST_F(MusicBoxTest, AnEffectPlayedDuringTheUnmuteFadeKeepsItsOwnVolume) {
    rv::Prefs::SetInt(Constants::IsMutedSoundKey, 1);
    world->LoadSceneNow("AudioScene");
    Seconds(0.6f);
    MusicBox::MuteSound(false);  // the pool fades up to 1 over a second
    Seconds(0.1f);
    MusicBox::PlaySound("plusOne", 0, 0.05f);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(Pool(0).volume(), 0.05f);
    EXPECT_FALSE(Pool(0).mute());
}

TEST_F(MusicBoxTest, TheCrashMufflesTheMusicWhateverThePitchFlag) {
    world->LoadSceneNow("AudioScene");
    struct Case {
        bool pitch, lowPass;
        float cutoff;
    };
    for (const Case& c :
         {Case{false, true, 1000}, Case{true, true, 1000}, Case{false, false, 22000}, Case{true, false, 22000}}) {
        MusicBox::DoLowPassEffect(c.pitch, c.lowPass);
        EXPECT_FLOAT_EQ(MusicBox::musicLowPassFilter->cutoffFrequency(), c.cutoff) << c.pitch << c.lowPass;
    }
}

TEST_F(MusicBoxTest, WithoutAMusicSourceTheFirstPoolSourcePlaysTheMusic) {
    // A box whose music object carries no source takes the first source of the pool for music.
    rv::GameObject& root = world->CreateObject("MusicBox");
    root.SetActive(false);
    rv::GameObject& sounds = world->CreateObject("Sounds", &root);
    std::vector<rv::AudioSource*> made;
    for (int i = 0; i < 3; ++i) made.push_back(&sounds.AddComponent<rv::AudioSource>());
    auto& box = root.AddComponent<MusicBox>();
    box.soundAudioGO = &sounds;
    root.SetActive(true);
    EXPECT_TRUE(MusicBox::musicAudioSource.Refers(made[0]));
    ASSERT_EQ(MusicBox::allSoundAudioSources.size(), 2u);
    EXPECT_TRUE(MusicBox::allSoundAudioSources[0].Refers(made[1]));
    EXPECT_FALSE(MusicBox::musicLowPassFilter);
    MusicBox::DoLowPassEffect(true, true);  // no filter: nothing happens
}

TEST_F(MusicBoxTest, WithoutABoxEveryCallIsHarmless) {
    MusicBox::PlaySound("gatherCoin", 0, 0.1f);
    MusicBox::PlayMusic(Constants::DriveMusicKey, true);
    MusicBox::MuteSound(true);
    MusicBox::DoLowPassEffect(true, true);
    Frames(2);
    EXPECT_FALSE(MusicBox::currentMusic);
    EXPECT_FALSE(rv::Prefs::HasKey(Constants::IsMutedSoundKey));  // no pool: the flag is not stored
}

TEST_F(MusicBoxTest, AMissingSoundPlaysNothingAndSaysSoOnce) {
    world->LoadSceneNow("AudioScene");
    rv::log::ResetProblemCount();
    MusicBox::PlaySound("noSuchSound", 0, 1);
    MusicBox::PlaySound("noSuchSound", 0, 1);
    Frames(1);
    EXPECT_FALSE(Pool(0).isPlaying());
    EXPECT_EQ(rv::log::ProblemCount(), 1);
}

// Music and effects through the mixer itself (the dummy driver stands in for a sound card): the
// channels carry the clips at the volumes the fades give them, and the filter sits on the music.
TEST_F(MusicBoxTest, MusicAndEffectsPlayThroughTheMixerWithTheirClipsVolumesAndFades) {
    world->LoadSceneNow("AudioScene");
    Seconds(1.0f);
    MusicBox::PlayMusic(Constants::FerryMusicKey, true);
    ASSERT_TRUE(rv::AudioDevice::IsOpen());  // opened by the first clip loaded
    Seconds(0.5f);                           // faded out; the new clip starts at the end of this frame
    Frames(1);
    const int musicChannel = Music().mixerChannel();
    ASSERT_GE(musicChannel, 0);
    EXPECT_EQ(Mix_Playing(musicChannel), 1);
    EXPECT_EQ(Mix_GetChunk(musicChannel), Music().clip()->chunk());
    EXPECT_GT(Music().clip()->length(), 30.0f);
    Seconds(0.25f);  // half way up: quadratic ease-out gives 0.75
    EXPECT_NEAR(Mix_Volume(musicChannel, -1), 96, 4);
    Seconds(0.3f);
    EXPECT_EQ(Mix_Volume(musicChannel, -1), MIX_MAX_VOLUME);

    MusicBox::PlaySound("hopperJump", 0, 0.1f);
    MusicBox::PlaySound("hopperCrash", 0, 1);
    MusicBox::DoLowPassEffect(true, true);
    Frames(1);
    EXPECT_EQ(Mix_GetChunk(Pool(0).mixerChannel()), rv::AudioClip::Load("Sounds/SFX/hopperJump")->chunk());
    EXPECT_EQ(Mix_Volume(Pool(0).mixerChannel(), -1), 13);  // 0.1 of 128
    EXPECT_EQ(Mix_GetChunk(Pool(1).mixerChannel()), rv::AudioClip::Load("Sounds/SFX/hopperCrash")->chunk());
    EXPECT_EQ(Mix_Volume(Pool(1).mixerChannel(), -1), MIX_MAX_VOLUME);
    Seconds(0.2f);  // the jump (0.17 s) is over, the crash (0.79 s) goes on, the music loops on
    EXPECT_FALSE(Pool(0).isPlaying());
    EXPECT_EQ(Mix_Playing(Pool(0).mixerChannel()), 0);
    EXPECT_EQ(Mix_Playing(Pool(1).mixerChannel()), 1);
    EXPECT_EQ(Mix_Playing(musicChannel), 1);
    EXPECT_FLOAT_EQ(MusicBox::musicLowPassFilter->cutoffFrequency(), 1000);

    Utilities::DoPause();
    MusicBox::MuteSound(true);
    EXPECT_EQ(Mix_Volume(musicChannel, -1), 0);
    EXPECT_EQ(Mix_Volume(Pool(1).mixerChannel(), -1), 0);
    EXPECT_EQ(Mix_Playing(musicChannel), 1);  // muted, not stopped
}

}  // namespace
}  // namespace rovanta
