#pragma once
#include <string>

#include "tools/synth/Synthesizer.h"

namespace synth {

/// Writes 16-bit PCM WAV. False (with a message on stderr) when the file cannot be written.
bool WriteWav(const std::string& path, const Synthesized& sound);

}  // namespace synth
