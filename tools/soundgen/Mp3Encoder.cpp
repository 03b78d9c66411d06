// LAME in memory: encode, flush, then write the final info frame over the placeholder frame
// LAME put at the start.
#include "Mp3Encoder.h"

#include <algorithm>
#include <cstdio>
#include <lame/lame.h>

namespace soundgen {

namespace {

// LAME's own bound for the output of one call: 1.25 * samples + 7200.
std::size_t outputBound(std::size_t samples) {
    // For one second, 44100 samples, this is 44100 + 11025 + 7200 = 62325 bytes.
    return samples + samples / 4 + 7200;
}

} // namespace

std::vector<unsigned char> Mp3Encoder::encode(const SampleBuffer& sound) const {
    lame_t lame = lame_init();
    if (lame == nullptr) {
        std::fprintf(stderr, "soundgen: lame_init failed\n");
        return {};
    }
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_in_samplerate(lame, SampleBuffer::kSampleRate);
    lame_set_out_samplerate(lame, SampleBuffer::kSampleRate);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, m_kilobitsPerSecond);
    lame_set_quality(lame, 2);
    lame_set_write_id3tag_automatic(lame, 0);
    lame_set_bWriteVbrTag(lame, 1);
    // The settings above take effect only here, so they all have to come before this call. From
    // here on each failure path closes the encoder before returning empty.
    if (lame_init_params(lame) < 0) {
        std::fprintf(stderr, "soundgen: lame_init_params refused the settings\n");
        lame_close(lame);
        return {};
    }

    const std::vector<float>& samples = sound.samples();
    std::vector<unsigned char> bytes(outputBound(samples.size()));
    // The right channel may be null because the encoder was set to one mono channel.
    const int encoded = lame_encode_buffer_ieee_float(lame, samples.data(), nullptr,
                                                      static_cast<int>(samples.size()),
                                                      bytes.data(), static_cast<int>(bytes.size()));
    if (encoded < 0) {
        std::fprintf(stderr, "soundgen: lame_encode_buffer_ieee_float failed (%d)\n", encoded);
        lame_close(lame);
        return {};
    }
    std::size_t used = static_cast<std::size_t>(encoded);
    // Cuts off the unused part of the bound or grows the buffer, so that exactly 7200 bytes lie
    // behind the encoded data for the flush to write into.
    bytes.resize(used + 7200);
    const int flushed = lame_encode_flush(lame, bytes.data() + used, 7200);
    if (flushed < 0) {
        std::fprintf(stderr, "soundgen: lame_encode_flush failed (%d)\n", flushed);
        lame_close(lame);
        return {};
    }
    used += static_cast<std::size_t>(flushed);
    bytes.resize(used);

    unsigned char tag[2880];
    // Asked for only after the flush, since the frame describes the finished stream.
    const std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    // Zero means there is no such frame, and a size above the array's means LAME needed more room
    // and wrote nothing. The last test keeps the copy inside the encoded bytes.
    if (tagSize > 0 && tagSize <= sizeof tag && tagSize <= bytes.size()) {
        std::copy(tag, tag + tagSize, bytes.begin());
    }
    lame_close(lame);
    return bytes;
}

} // namespace soundgen
