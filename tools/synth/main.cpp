// rovanta_synth: makes one sound of the game from its text description.
//   rovanta_synth sounds/sfx/gatherCoin.txt assets/Sounds/SFX/gatherCoin.wav
//   rovanta_synth --solo lead sounds/music/driveMusic.txt /tmp/lead.wav   (one instrument, at its mix level)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/synth/SoundScript.h"
#include "tools/synth/Synthesizer.h"
#include "tools/synth/WavFile.h"

// Exits with 2 for wrong usage and 1 when reading, parsing or writing fails. The closing line
// reports the peak measured from the samples.
int main(int argc, char** argv) {
    std::string solo;
    if (argc == 5 && std::string(argv[1]) == "--solo") {
        solo = argv[2];
        // Skips the option and its value, so argv[1] is the description and argv[2] the output in
        // both forms.
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: rovanta_synth [--solo INSTRUMENT] DESCRIPTION.txt OUT.wav\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "synth: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    synth::SoundScript script;
    std::string error;
    if (!synth::ParseSoundScript(text.str(), script, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const synth::Synthesized sound = synth::Synthesize(script, solo);
    std::error_code ec;
    // `ec` keeps this from throwing, for instance when the output path has no directory part. Its
    // value is not checked: if the directory is still missing, WriteWav fails to open the file and
    // reports it.
    std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path(), ec);
    if (!synth::WriteWav(argv[2], sound)) return 1;
    double peak = 0;
    for (float v : sound.samples) peak = std::fmax(peak, std::fabs(double(v)));
    std::printf("synth: %s %.2f s, peak %.2f\n", std::filesystem::path(argv[2]).stem().c_str(), sound.Seconds(), peak);
    return 0;
}
