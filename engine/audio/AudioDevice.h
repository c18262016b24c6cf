#pragma once
// The one sound output of the process, on the mixer. It opens on first use (a clip load or a source
// starting) or when the app calls Open. When the sound card cannot be opened, or the run is headless,
// the mixer runs on SDL's dummy driver: every call works, the mix goes nowhere. Should even that fail,
// clips load as nothing and sources play nothing.
#include <string>

namespace rv {

class AudioDevice {
public:
    AudioDevice() = delete;

    /// Headless runs never touch a sound card (call before the first open). Default false.
    static void SetHeadless(bool headless);
    static bool Headless();
    /// Opens the output now if it is not open. True when a mixer runs (on a card or the dummy driver).
    /// After a failed attempt it does not try again until Close.
    static bool Open();
    /// Halts every channel, forgets cached clips and closes the output (process end, tests).
    static void Close();
    static bool IsOpen();
    /// The driver in use ("pulseaudio", "alsa", "dummy"), empty when closed.
    static const std::string& DriverName();
    /// True when the mix goes to no sound card (dummy driver).
    static bool IsSilent();
    /// Output samples per second and channels (0 when closed).
    static int SampleRate();
    static int OutputChannels();

    /// A mixer channel for one source, for as long as the source lives; -1 when there is no output.
    static int AcquireChannel();
    /// Gives the channel back (halted, its effects removed).
    static void ReleaseChannel(int channel);
    /// Mixer channels handed out now.
    static int ChannelsInUse();
    /// Counts opens: a channel taken under an older generation is gone (the output was closed since).
    static int Generation();
};

}  // namespace rv
