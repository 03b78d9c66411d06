// A state-variable filter (trapezoidal form) whose corner may move every sample: the swept
// noise of swishes and explosions, and the softening of bright tones.
#pragma once

namespace soundgen {

class StateVariableFilter {
public:
    enum class Mode { eLowPass, eBandPass, eHighPass };

    StateVariableFilter(Mode mode, double q) : m_mode(mode), m_damping(1.0 / q) {}

    // Filters one sample with the corner (or centre) at `cornerHz`.
    double process(double input, double cornerHz);

private:
    Mode m_mode;
    double m_damping;
    double m_state1 = 0.0;
    double m_state2 = 0.0;
};

} // namespace soundgen
