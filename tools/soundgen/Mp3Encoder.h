// Encodes a finished sound to MPEG-1 Layer III with LAME: mono, 44.1 kHz, constant bit rate,
// no ID3 tag, and the LAME info frame first so that decoders trim the encoder's padding.
#pragma once

#include "SampleBuffer.h"

#include <vector>

namespace soundgen {

class Mp3Encoder {
public:
    explicit Mp3Encoder(int kilobitsPerSecond) : m_kilobitsPerSecond(kilobitsPerSecond) {}

    // The file's bytes; empty (with a message on stderr) when LAME refuses.
    std::vector<unsigned char> encode(const SampleBuffer& sound) const;

private:
    int m_kilobitsPerSecond;
};

} // namespace soundgen
