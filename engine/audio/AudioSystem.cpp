#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"

namespace rv {

// Sound plays on in real time while the game's time scale is 0 (a paused game keeps its music).
void AudioSystem::AfterUpdate(float, float unscaledDt) { AudioSource::UpdateAll(unscaledDt); }

}  // namespace rv
