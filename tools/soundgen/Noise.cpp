// xorshift32: shifts and exclusive ors only, so no library's distribution enters the output.
#include "Noise.h"

namespace soundgen {

std::uint32_t Noise::nextBits() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

double Noise::unit() {
    // The top 24 bits: exactly representable, and never 1.0.
    return static_cast<double>(nextBits() >> 8) / 16777216.0;
}

} // namespace soundgen
