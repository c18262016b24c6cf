#include "engine/audio/MusicStream.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace rv {
namespace {

constexpr int kBufferSamples = 4096 * 2;

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// 16-bit PCM from a RIFF WAVE file, read straight from its data chunk.
class WavStream final : public MusicStream {
public:
    ~WavStream() override {
        if (file_) std::fclose(file_);
    }
    bool Open(const std::string& path) {
        file_ = std::fopen(path.c_str(), "rb");
        if (!file_) return false;
        uint8_t head[12];
        if (std::fread(head, 1, 12, file_) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
            std::memcmp(head + 8, "WAVE", 4) != 0)
            return false;
        bool format = false;
        for (;;) {
            uint8_t chunk[8];
            if (std::fread(chunk, 1, 8, file_) != 8) return false;
            const uint32_t size = Le32(chunk + 4);
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                uint8_t f[16];
                if (size < 16 || std::fread(f, 1, 16, file_) != 16) return false;
                const uint16_t tag = Le16(f), bits = Le16(f + 14);
                sourceChannels_ = Le16(f + 2);
                sourceRate_ = int(Le32(f + 4));
                // Plain PCM, or the extensible header that says PCM inside.
                if ((tag != 1 && tag != 0xFFFE) || bits != 16 || sourceChannels_ < 1 || sourceChannels_ > 8 ||
                    sourceRate_ < 1000 || sourceRate_ > 384000)
                    return false;
                format = true;
                if (std::fseek(file_, long(size - 16 + (size & 1)), SEEK_CUR) != 0) return false;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                if (!format) return false;
                dataStart_ = std::ftell(file_);
                frames_ = long(size / (2u * uint32_t(sourceChannels_)));
                left_ = frames_;
                return dataStart_ >= 0;
            } else if (std::fseek(file_, long(size + (size & 1)), SEEK_CUR) != 0) {
                return false;
            }
        }
    }
    double Seconds() const override { return sourceRate_ > 0 ? double(frames_) / sourceRate_ : 0; }

protected:
    int Decode(int16_t* out, int maxFrames) override {
        const long want = std::min<long>(left_, maxFrames);
        if (want <= 0) return 0;
        const size_t got = std::fread(out, 2 * size_t(sourceChannels_), size_t(want), file_);
        left_ -= long(got);
        if (got == 0) left_ = 0;  // a file cut short ends there
        return int(got);
    }
    bool Rewind() override {
        left_ = frames_;
        return std::fseek(file_, dataStart_, SEEK_SET) == 0;
    }

private:
    std::FILE* file_ = nullptr;
    long dataStart_ = 0, frames_ = 0, left_ = 0;
};

// Ogg Vorbis through libvorbisfile, decoded a page at a time.
class OggStream final : public MusicStream {
public:
    ~OggStream() override {
        if (open_) ov_clear(&vf_);
    }
    bool Open(const std::string& path) {
        if (ov_fopen(path.c_str(), &vf_) != 0) return false;
        open_ = true;
        const vorbis_info* info = ov_info(&vf_, -1);
        if (!info || info->channels < 1 || info->channels > 8) return false;
        sourceChannels_ = info->channels;
        sourceRate_ = int(info->rate);
        const ogg_int64_t total = ov_pcm_total(&vf_, -1);
        seconds_ = total > 0 && sourceRate_ > 0 ? double(total) / sourceRate_ : 0;
        return true;
    }
    double Seconds() const override { return seconds_; }

protected:
    int Decode(int16_t* out, int maxFrames) override {
        const int frameBytes = 2 * sourceChannels_;
        int bytes = 0;
        while (bytes < maxFrames * frameBytes) {
            int section = 0;
            const long n = ov_read(&vf_, reinterpret_cast<char*>(out) + bytes, maxFrames * frameBytes - bytes,
                                   0 /* little endian */, 2, 1, &section);
            if (n == OV_HOLE) continue;  // a gap in the data: go on after it
            if (n <= 0) break;           // the end, or damage: what was read plays, then silence
            bytes += int(n);
        }
        return bytes / frameBytes;
    }
    bool Rewind() override { return ov_pcm_seek(&vf_, 0) == 0; }

private:
    OggVorbis_File vf_{};
    bool open_ = false;
    double seconds_ = 0;
};

}  // namespace

MusicStream::~MusicStream() {
    if (convert_) SDL_FreeAudioStream(static_cast<SDL_AudioStream*>(convert_));
}

std::unique_ptr<MusicStream> MusicStream::Open(const std::string& file, int rate, int channels) {
    std::unique_ptr<MusicStream> s;
    bool ok = false;
    if (EndsWith(file, ".ogg")) {
        auto ogg = std::make_unique<OggStream>();
        ok = ogg->Open(file);
        s = std::move(ogg);
    } else {
        auto wav = std::make_unique<WavStream>();
        ok = wav->Open(file);
        s = std::move(wav);
    }
    if (!ok || !s->Prepare(rate, channels)) {
        RV_LOG_WARN("AUDIO", "cannot stream %s (not 16-bit PCM WAV or Ogg Vorbis, or damaged); it plays as silence",
                    file.c_str());
        return nullptr;
    }
    return s;
}

bool MusicStream::Prepare(int rate, int channels) {
    if (rate <= 0 || channels <= 0) return false;
    rate_ = rate;
    channels_ = channels;
    if (sourceRate_ == rate && sourceChannels_ == channels) return true;
    convert_ = SDL_NewAudioStream(AUDIO_S16LSB, Uint8(sourceChannels_), sourceRate_, AUDIO_S16SYS, Uint8(channels),
                                  rate);
    return convert_ != nullptr;
}

int MusicStream::Fill(int16_t* out, int frames, bool loop) {
    if (!convert_) return Decode(out, frames);
    auto* s = static_cast<SDL_AudioStream*>(convert_);
    const int want = frames * 2 * channels_;
    bool rewound = false;
    while (SDL_AudioStreamAvailable(s) < want && !ended_) {
        const int n = Decode(buffer_, kBufferSamples / sourceChannels_);
        if (n > 0) {
            SDL_AudioStreamPut(s, buffer_, n * 2 * sourceChannels_);
            rewound = false;
        } else if (loop && !rewound && Rewind()) {
            rewound = true;  // a file with no sound in it does not spin here
        } else {
            SDL_AudioStreamFlush(s);
            ended_ = true;
        }
    }
    const int got = SDL_AudioStreamGet(s, out, want);
    return got > 0 ? got / (2 * channels_) : 0;
}

int MusicStream::Read(int16_t* out, int frames, bool loop) {
    int written = 0;
    bool rewound = false;
    while (written < frames) {
        const int n = Fill(out + size_t(written) * size_t(channels_), frames - written, loop);
        if (n > 0) {
            written += n;
            rewound = false;
            continue;
        }
        // The end: a converted stream has already started over when it loops.
        if (convert_ || !loop || rewound || !Rewind()) break;
        rewound = true;
    }
    if (written < frames)
        std::memset(out + size_t(written) * size_t(channels_), 0, size_t(frames - written) * size_t(channels_) * 2);
    return written;
}

}  // namespace rv
