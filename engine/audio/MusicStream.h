#pragma once
// A long sound read from its file a little at a time as it plays, instead of decoded whole into
// memory (a three-minute track is 30 MB of samples): 16-bit PCM WAV or Ogg Vorbis, converted to the
// output's rate and channels as it is read. Used on the audio thread by the source that plays it.
//
//   auto s = MusicStream::Open(file, 44100, 2);       // nullptr (logged) when unreadable
//   s->Read(samples, frames, /*loop=*/true);           // fills 16-bit interleaved frames
#include <cstdint>
#include <memory>
#include <string>

namespace rv {

class MusicStream {
public:
    virtual ~MusicStream();
    /// A stream of the file at the full path `file`, delivering `rate` Hz and `channels` channels.
    /// nullptr and one log line when it cannot be opened or decoded.
    static std::unique_ptr<MusicStream> Open(const std::string& file, int rate, int channels);
    /// Length of the sound in seconds.
    virtual double Seconds() const = 0;
    /// Fills `frames` frames of 16-bit interleaved output samples. Past the end it starts over when
    /// `loop`, and fills silence otherwise. Returns the frames of sound written (the rest is silence).
    int Read(int16_t* out, int frames, bool loop);

protected:
    /// The decoder's own frames at its own format into `out`; 0 at the end (or on a read error).
    virtual int Decode(int16_t* out, int maxFrames) = 0;
    /// Back to the first frame. False when the file cannot be read again.
    virtual bool Rewind() = 0;
    int sourceRate_ = 0, sourceChannels_ = 0;

private:
    bool Prepare(int rate, int channels);
    int Fill(int16_t* out, int frames, bool loop);
    void* convert_ = nullptr;  // an SDL_AudioStream when the file's format differs from the output's
    int rate_ = 0, channels_ = 0;
    bool ended_ = false;
    int16_t buffer_[4096 * 2];  // decoded frames on their way through the conversion
};

}  // namespace rv
