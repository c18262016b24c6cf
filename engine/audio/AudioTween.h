#pragma once
// Volume fades on audio sources, through the tween library: a fade is an ordinary tween (scaled time
// unless told otherwise, completion callbacks, kill) that stops untouched when the source's object goes.
#include "engine/tween/Tween.h"

namespace rv {
class AudioSource;
}

namespace rv::tween {

/// Fades the source's volume from where it stands to `to` (0..1) over `duration` seconds.
Tween Volume(AudioSource& source, float to, float duration);

}  // namespace rv::tween
