// Encodes a finished sound to Ogg Vorbis: mono, 44.1 kHz, quality-based bit rate, one logical
// stream with a fixed serial number so that the file is the same on every run. Vorbis keeps
// the exact sample count, which a seamless loop needs.
#pragma once

#include "SampleBuffer.h"

#include <vector>

namespace soundgen {

class OggEncoder {
public:
    // `quality` is Vorbis's -0.1..1 scale.
    explicit OggEncoder(float quality) : m_quality(quality) {}

    // The file's bytes; empty (with a message on stderr) when the encoder refuses.
    std::vector<unsigned char> encode(const SampleBuffer& sound) const;

private:
    float m_quality;
};

} // namespace soundgen
