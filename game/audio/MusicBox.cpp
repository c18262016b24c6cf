#include "game/audio/MusicBox.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTween.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessInstance.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/PrefsStore.h"
#include "game/core/Constants.h"
#include "game/core/Utilities.h"

namespace rovanta {
namespace {
// The mute or unmute fade running on each source, so a newer choice (or an effect that needs its own
// volume) can stop it: an old fade finishing late must not mute a source the player just unmuted.
struct MuteFade {
    rv::Handle<rv::AudioSource> source;
    rv::Tween fade;
};
std::vector<MuteFade> gMuteFades;

// True when a fade of this source was still running.
bool StopMuteFade(const rv::AudioSource& source) {
    bool stopped = false;
    for (auto it = gMuteFades.begin(); it != gMuteFades.end();) {
        if (it->source.Refers(&source) || !it->source) {
            if (it->fade.IsPlaying() && it->source.Refers(&source)) stopped = true;
            if (it->fade.IsActive()) it->fade.Kill();
            it = gMuteFades.erase(it);
        } else {
            ++it;
        }
    }
    return stopped;
}
}  // namespace

rv::Handle<MusicBox> MusicBox::instance;
rv::Handle<rv::AudioSource> MusicBox::musicAudioSource;
std::vector<rv::Handle<rv::AudioSource>> MusicBox::allSoundAudioSources;
rv::Handle<rv::AudioLowPassFilter> MusicBox::musicLowPassFilter;
std::optional<std::string> MusicBox::currentMusic;

MusicBox& MusicBox::AddToScene(rv::World& world, int poolSize) {
    rv::GameObject& root = world.CreateObject("MusicBox");
    // Built switched off, so the box wakes with its references set even outside a scene build.
    root.SetActive(false);
    rv::GameObject& music = world.CreateObject("Music", &root);
    music.AddComponent<rv::AudioSource>().SetVolume(0);
    music.AddComponent<rv::AudioLowPassFilter>().SetCutoffFrequency(kClearCutoffHz);
    rv::GameObject& sounds = world.CreateObject("Sounds", &root);
    for (int i = 0; i < poolSize; ++i) sounds.AddComponent<rv::AudioSource>();
    MusicBox& box = root.AddComponent<MusicBox>();
    box.musicAudioGO = &music;
    box.soundAudioGO = &sounds;
    root.SetActive(true);
    return box;
}

void MusicBox::Awake() {
    // A scene entered again brings its own copy; the pool is filled once per process.
    if (!rv::ClaimProcessInstance(*this, instance)) return;
    rv::Time::SetTargetFrameRate(60);
    // A box that takes over from one that is gone (its world ended) starts from its own sources:
    // the old pool's entries would only read empty and push the new players back.
    musicAudioSource.Reset();
    musicLowPassFilter.Reset();
    allSoundAudioSources.clear();
    if (rv::GameObject* music = musicAudioGO.Get()) {
        musicAudioSource = music->GetComponent<rv::AudioSource>();
        musicLowPassFilter = music->GetComponent<rv::AudioLowPassFilter>();
    }
    if (rv::GameObject* sounds = soundAudioGO.Get()) {
        std::vector<rv::AudioSource*> sources;
        sounds->GetComponents(sources);
        for (rv::AudioSource* s : sources) {
            if (!musicAudioSource)
                musicAudioSource = s;
            else
                allSoundAudioSources.emplace_back(s);
        }
    }
    MuteSound(isMuted());
}

void MusicBox::RemapReferences(const rv::CloneMap& map) {
    musicAudioGO = map.Remap(musicAudioGO);
    soundAudioGO = map.Remap(soundAudioGO);
}

void MusicBox::PlaySound(const std::string& soundName, float stereoPan, float volume) {
    if (allSoundAudioSources.empty()) return;
    std::shared_ptr<rv::AudioClip> clip = rv::AudioClip::Load("Sounds/SFX/" + soundName);
    rv::AudioSource* chosen = nullptr;
    for (const auto& h : allSoundAudioSources) {
        if (rv::AudioSource* s = h.Get(); s && !s->isPlaying()) {
            chosen = s;
            break;
        }
    }
    // Every source busy: the oldest slot, the first, is cut off for the new sound.
    if (!chosen) chosen = allSoundAudioSources.front().Get();
    if (!chosen) return;
    // The caller's volume holds: a mute or unmute fade still running on this source stops here
    // (a source being muted is muted at once, so the effect is silent as the player asked).
    if (StopMuteFade(*chosen) && isMuted()) chosen->SetMute(true);
    chosen->SetClip(clip);
    chosen->SetPanStereo(stereoPan);
    chosen->SetVolume(volume);
    chosen->Play();
}

void MusicBox::PlayMusic(const std::string& musicName, bool loop) {
    rv::AudioSource* source = musicAudioSource.Get();
    if (!source || currentMusic == musicName) return;
    currentMusic = musicName;
    // Music is streamed from its file as it plays; only the short effects are decoded into memory.
    std::shared_ptr<rv::AudioClip> clip = rv::AudioClip::LoadStreamed("Sounds/Music/" + musicName);
    // A second request while a fade runs starts a second fade; the clip of the last one to finish plays.
    rv::tween::Volume(*source, 0, kMusicFadeSeconds).OnComplete([clip, loop] {
        rv::AudioSource* s = musicAudioSource.Get();
        if (!s) return;
        s->Stop();
        s->SetClip(clip);
        s->Play();
        s->SetLoop(loop);
        rv::tween::Volume(*s, 1, kMusicFadeSeconds);
    });
}

void MusicBox::MuteSound(bool isMute) {
    if (allSoundAudioSources.empty()) return;
    rv::Prefs::SetInt(Constants::IsMutedSoundKey, isMute ? 1 : 0);
    rv::Prefs::Save();
    // Paused, scaled time stands still, so a fade would never move: the change is made at once.
    const bool paused = Utilities::currentGameState == GameStatePaused;
    if (rv::AudioSource* music = musicAudioSource.Get()) FadeForMute(*music, isMute, paused);
    for (const auto& h : allSoundAudioSources)
        if (rv::AudioSource* s = h.Get()) FadeForMute(*s, isMute, paused);
}

void MusicBox::FadeForMute(rv::AudioSource& source, bool isMute, bool paused) {
    StopMuteFade(source);
    if (isMute) {
        if (paused) {
            source.SetMute(true);
            return;
        }
        rv::Handle<rv::AudioSource> h(source);
        gMuteFades.push_back({h, rv::tween::Volume(source, 0, kMuteFadeSeconds).OnComplete([h] {
                                  if (h) h->SetMute(true);
                              })});
        return;
    }
    if (paused)
        source.SetVolume(1);
    else
        gMuteFades.push_back({rv::Handle<rv::AudioSource>(source), rv::tween::Volume(source, 1, kUnmuteFadeSeconds)});
    source.SetMute(false);
}

bool MusicBox::isMuted() { return rv::Prefs::GetInt(Constants::IsMutedSoundKey, 0) == 1; }

void MusicBox::DoLowPassEffect(bool /*pitch*/, bool lowPass) {
    rv::AudioLowPassFilter* filter = musicLowPassFilter.Get();
    if (!filter) return;
    filter->SetCutoffFrequency(lowPass ? kMuffledCutoffHz : kClearCutoffHz);
}

void MusicBox::ResetForTests() {
    for (MuteFade& f : gMuteFades)
        if (f.fade.IsActive()) f.fade.Kill();
    gMuteFades.clear();
    instance.Reset();
    musicAudioSource.Reset();
    allSoundAudioSources.clear();
    musicLowPassFilter.Reset();
    currentMusic.reset();
}

}  // namespace rovanta
