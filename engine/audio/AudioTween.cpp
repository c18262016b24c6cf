#include "engine/audio/AudioTween.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace rv::tween {

Tween Volume(AudioSource& source, float to, float duration) {
    Handle<AudioSource> h(source);
    return ObjectFloat(
        source.gameObject(), [h] { return h ? h->volume() : 0.0f; },
        [h](float v) {
            if (h) h->SetVolume(v);
        },
        to, duration);
}

}  // namespace rv::tween
