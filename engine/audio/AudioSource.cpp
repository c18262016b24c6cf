#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/MusicStream.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rv {
namespace {
// Every live source, so the frame step can start and time them. A source takes itself out when it
// goes, so the list never holds a dead one.
std::vector<AudioSource*>& Live() {
    static std::vector<AudioSource*> live;
    return live;
}
void Enlist(AudioSource* s) { Live().push_back(s); }
}  // namespace

AudioSource::AudioSource() { Enlist(this); }

AudioSource::AudioSource(const AudioSource& o)
    : ComponentT<AudioSource>(o), clip_(o.clip_), volume_(o.volume_), pan_(o.pan_), loop_(o.loop_), mute_(o.mute_) {
    Enlist(this);
}

AudioSource::~AudioSource() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (HasChannel()) AudioDevice::ReleaseChannel(channel_);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    if (state_ == State::Playing) ApplyVolume();
}

void AudioSource::SetPanStereo(float pan) {
    pan_ = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
    if (state_ == State::Playing) ApplyPan();
}

void AudioSource::SetLoop(bool loop) { loop_ = loop; }

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (state_ == State::Playing) ApplyVolume();
}

void AudioSource::Play() {
    if (state_ == State::Playing && HasChannel()) Mix_HaltChannel(channel_);
    time_ = 0;
    if (!clip_) {
        state_ = State::Stopped;
        return;
    }
    state_ = State::Starting;
}

void AudioSource::Stop() {
    if (state_ == State::Playing && HasChannel()) Mix_HaltChannel(channel_);
    state_ = State::Stopped;
    time_ = 0;
}

float AudioSource::time() const {
    if (state_ == State::Stopped || !clip_) return 0;
    const double len = clip_->length();
    if (playingLoop_ && len > 0) return float(std::fmod(time_, len));
    return float(std::min(time_, len));
}

int AudioSource::mixerChannel() const { return HasChannel() ? channel_ : -1; }

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::HasChannel() const { return channel_ >= 0 && channelGeneration_ == AudioDevice::Generation(); }

void AudioSource::ApplyVolume() const {
    if (!HasChannel()) return;
    Mix_Volume(channel_, mute_ ? 0 : int(std::lround(volume_ * MIX_MAX_VOLUME)));
}

void AudioSource::ApplyPan() const {
    if (!HasChannel()) return;
    // Panning away from a side turns that side down; the near side stays at full level.
    const int left = int(std::lround(255.0f * std::min(1.0f, 1.0f - pan_)));
    const int right = int(std::lround(255.0f * std::min(1.0f, 1.0f + pan_)));
    Mix_SetPanning(channel_, Uint8(left), Uint8(right));  // non-zero on success
}

namespace {
// One play of a streamed clip on one channel; only the audio thread touches it once registered, and
// the mixer hands it back to StreamDone when the channel stops.
struct StreamPlay {
    std::unique_ptr<MusicStream> stream;
    bool loop = false;
    int channels = 2;
};

void SDLCALL StreamEffect(int, void* samples, int len, void* udata) {
    auto* p = static_cast<StreamPlay*>(udata);
    p->stream->Read(static_cast<int16_t*>(samples), len / (2 * p->channels), p->loop);
}

void SDLCALL StreamDone(int, void* udata) { delete static_cast<StreamPlay*>(udata); }

void AttachStream(int channel, const AudioClip& clip, bool loop) {
    auto play = std::make_unique<StreamPlay>();
    play->stream = MusicStream::Open(clip.file(), AudioDevice::SampleRate(), AudioDevice::OutputChannels());
    play->loop = loop;
    play->channels = std::max(1, AudioDevice::OutputChannels());
    if (!play->stream) return;  // said why; the channel plays its silence
    if (Mix_RegisterEffect(channel, StreamEffect, StreamDone, play.get()) == 0) {
        RV_LOG_WARN("AUDIO", "cannot stream \"%s\" on channel %d: %s", clip.name().c_str(), channel, Mix_GetError());
        return;
    }
    play.release();  // the mixer owns it now
}
}  // namespace

void AudioSource::StartNow() {
    if (!clip_ || !clip_->chunk()) {
        state_ = State::Stopped;
        return;
    }
    if (!HasChannel()) {
        channel_ = AudioDevice::AcquireChannel();
        channelGeneration_ = AudioDevice::Generation();
    }
    playingLoop_ = loop_;
    state_ = State::Playing;
    time_ = 0;
    if (!HasChannel()) return;  // no output: the source still times its clip
    // Effects go when a channel stops; put them back before the start, on a halted, clean channel.
    Mix_HaltChannel(channel_);
    Mix_UnregisterAllEffects(channel_);
    ApplyVolume();
    ApplyPan();
    // A streamed clip writes its sound over the silence the channel loops, before any filter runs.
    if (clip_->streamed()) AttachStream(channel_, *clip_, playingLoop_);
    if (auto* filter = gameObject().GetComponent<AudioLowPassFilter>()) filter->AttachToChannel(channel_);
    Mix_PlayChannel(channel_, clip_->chunk(), playingLoop_ || clip_->streamed() ? -1 : 0);
}

void AudioSource::Advance(float seconds) {
    time_ += seconds;
    if (!playingLoop_ && clip_ && time_ >= clip_->length()) {
        // The clip has had its length; the output may lag behind a simulated clock, so end it here.
        if (HasChannel()) Mix_HaltChannel(channel_);
        state_ = State::Stopped;
        time_ = 0;
    }
}

void AudioSource::UpdateAll(float realSeconds) {
    // Starts made this frame get no time yet: their first mix is still to come.
    for (AudioSource* s : Live()) {
        if (s->state_ == State::Playing)
            s->Advance(realSeconds);
        else if (s->state_ == State::Starting)
            s->StartNow();
    }
}

size_t AudioSource::LiveCount() { return Live().size(); }

}  // namespace rv
