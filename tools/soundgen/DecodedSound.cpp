// Decoding for the report. mpg123 honours the LAME info frame (gapless), so its length is the
// synthesized length; vorbisfile trims by granule position.
#include "DecodedSound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mpg123.h>
#include <vector>
#include <vorbis/vorbisfile.h>

namespace soundgen {

// The peak is taken over every channel, while `samples` keeps the first channel only. Once the
// handle exists, each way out has to delete it.
std::optional<DecodedSound> DecodedSound::readMp3(const std::string& path) {
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (handle == nullptr) {
        std::fprintf(stderr, "soundgen: mpg123_new failed: %s\n", mpg123_plain_strerror(error));
        return std::nullopt;
    }
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    // Clearing the default formats first leaves the next call's as the only output allowed: 32-bit
    // floats at 44100 Hz, which the float block below relies on.
    mpg123_format_none(handle);
    mpg123_format(handle, 44100, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(handle, path.c_str()) != MPG123_OK) {
        std::fprintf(stderr, "soundgen: cannot open %s: %s\n", path.c_str(),
                     mpg123_strerror(handle));
        mpg123_delete(handle);
        return std::nullopt;
    }
    DecodedSound sound;
    long rate = 0;
    int encoding = 0;
    mpg123_getformat(handle, &rate, &sound.channels, &encoding);
    sound.sampleRate = static_cast<int>(rate);
    std::vector<float> block(4096);
    long values = 0;
    for (;;) {
        std::size_t done = 0;
        // Sizes here are in bytes, hence the division to get values. The block is consumed before
        // the status is looked at, because the final read may still deliver data.
        const int status = mpg123_read(handle, block.data(), block.size() * sizeof(float), &done);
        const std::size_t count = done / sizeof(float);
        for (std::size_t i = 0; i < count; ++i) {
            sound.peak = std::max(sound.peak, std::fabs(static_cast<double>(block[i])));
        }
        const std::size_t step = sound.channels > 0 ? static_cast<std::size_t>(sound.channels) : 1;
        // Channels are interleaved: with two, the values run left, right, left, right, and a step
        // of 2 keeps indexes 0, 2, 4. The block's 4096 values divide evenly by 1 or 2, so a full
        // block ends on a whole frame.
        for (std::size_t i = 0; i < count; i += step) {
            sound.samples.push_back(block[i]);
        }
        values += static_cast<long>(count);
        if (status == MPG123_DONE) {
            break;
        }
        // A new format is a notice, not a failure, so reading goes on.
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            std::fprintf(stderr, "soundgen: decoding %s failed: %s\n", path.c_str(),
                         mpg123_strerror(handle));
            mpg123_close(handle);
            mpg123_delete(handle);
            return std::nullopt;
        }
    }
    // `values` counts all channels together: 8192 values in stereo are 4096 frames.
    sound.frames = sound.channels > 0 ? values / sound.channels : 0;
    mpg123_close(handle);
    mpg123_delete(handle);
    return sound;
}

// Unlike the MP3 path, the decoder hands out one array per channel and counts in frames, so
// `frames` adds up without dividing.
std::optional<DecodedSound> DecodedSound::readOgg(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        std::fprintf(stderr, "soundgen: cannot open %s as Ogg Vorbis\n", path.c_str());
        return std::nullopt;
    }
    DecodedSound sound;
    const vorbis_info* info = ov_info(&file, -1);
    sound.sampleRate = static_cast<int>(info->rate);
    sound.channels = info->channels;
    for (;;) {
        float** channels = nullptr;
        int section = 0;
        // 4096 is only an upper limit; the result is the number of frames delivered, zero at the
        // end and negative on an error. The arrays belong to the decoder, so their contents are
        // copied out before the next read.
        const long frames = ov_read_float(&file, &channels, 4096, &section);
        if (frames == 0) {
            break;
        }
        if (frames < 0) {
            std::fprintf(stderr, "soundgen: decoding %s failed (%ld)\n", path.c_str(), frames);
            ov_clear(&file);
            return std::nullopt;
        }
        for (int c = 0; c < sound.channels; ++c) {
            for (long i = 0; i < frames; ++i) {
                sound.peak = std::max(sound.peak, std::fabs(static_cast<double>(channels[c][i])));
            }
        }
        sound.samples.insert(sound.samples.end(), channels[0], channels[0] + frames);
        sound.frames += frames;
    }
    ov_clear(&file);
    return sound;
}

} // namespace soundgen
