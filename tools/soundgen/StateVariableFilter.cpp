// The trapezoidal-integrator state-variable filter: stable for any corner below Nyquist, so a
// fast sweep cannot blow up.
#include "StateVariableFilter.h"

#include "SampleBuffer.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// Solves one step for the band and low outputs from the two stored integrator states, then
// advances those states and returns the output the mode selects. Each result depends on the
// samples before it, so one signal needs its own filter and must be fed in order.
double StateVariableFilter::process(double input, double cornerHz) {
    constexpr double kPi = 3.14159265358979323846;
    // Keeps the tangent below positive and finite, as it grows without bound towards half the
    // sample rate.
    const double corner = std::clamp(cornerHz, 10.0, SampleBuffer::kSampleRate * 0.45);
    const double g = std::tan(kPi * corner / SampleBuffer::kSampleRate);
    const double a1 = 1.0 / (1.0 + g * (g + m_damping));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - m_state2;
    const double band = a1 * m_state1 + a2 * v3;
    const double low = m_state2 + a2 * m_state1 + a3 * v3;
    m_state1 = 2.0 * band - m_state1;
    m_state2 = 2.0 * low - m_state2;
    switch (m_mode) {
    case Mode::eLowPass:
        return low;
    case Mode::eBandPass:
        return band;
    case Mode::eHighPass:
        return input - m_damping * band - low;
    }
    return low;
}

} // namespace soundgen
