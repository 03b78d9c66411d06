// Student's t distribution through the incomplete beta function.
#include "sim/StudentT.h"

#include <algorithm>
#include <cmath>

double StudentT::cumulative(double t, int degrees) {
    const double nu = static_cast<double>(std::max(1, degrees));
    // P(|T| > |t|) = I_{nu / (nu + t^2)}(nu / 2, 1 / 2).
    const double bothTails = incompleteBeta(nu / (nu + t * t), nu / 2.0, 0.5);
    return t >= 0.0 ? 1.0 - bothTails / 2.0 : bothTails / 2.0;
}

double StudentT::criticalValue(double confidence, int degrees) {
    const double wanted = 1.0 - (1.0 - confidence) / 2.0;
    // The cumulative rises with t, so halving the bracket converges; 200 halvings of [0, 1e6]
    // reach the last bit of a double.
    double low = 0.0;
    double high = 1e6;
    for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
        const double middle = (low + high) / 2.0;
        (cumulative(middle, degrees) < wanted ? low : high) = middle;
    }
    return (low + high) / 2.0;
}

double StudentT::incompleteBeta(double x, double a, double b) {
    if (x <= 0.0) {
        return 0.0;
    }
    if (x >= 1.0) {
        return 1.0;
    }
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                  a * std::log(x) + b * std::log1p(-x));
    // The continued fraction converges fast below the mean of the distribution; above it the
    // symmetry I_x(a, b) = 1 - I_{1-x}(b, a) keeps it there.
    if (x < (a + 1.0) / (a + b + 2.0)) {
        return front * betaContinuedFraction(x, a, b) / a;
    }
    return 1.0 - front * betaContinuedFraction(1.0 - x, b, a) / b;
}

double StudentT::betaContinuedFraction(double x, double a, double b) {
    // Lentz's evaluation of the continued fraction of the incomplete beta function.
    constexpr double kTiny = 1e-300;
    constexpr double kPrecision = 1e-15;
    auto guarded = [](double value) { return std::fabs(value) < kTiny ? kTiny : value; };
    double c = 1.0;
    double d = 1.0 / guarded(1.0 - (a + b) * x / (a + 1.0));
    double fraction = d;
    for (int m = 1; m <= 500; ++m) {
        const double twoM = 2.0 * m;
        const double even = m * (b - m) * x / ((a + twoM - 1.0) * (a + twoM));
        d = 1.0 / guarded(1.0 + even * d);
        c = guarded(1.0 + even / c);
        fraction *= d * c;
        const double odd = -(a + m) * (a + b + m) * x / ((a + twoM) * (a + twoM + 1.0));
        d = 1.0 / guarded(1.0 + odd * d);
        c = guarded(1.0 + odd / c);
        const double step = d * c;
        fraction *= step;
        if (std::fabs(step - 1.0) < kPrecision) {
            break;
        }
    }
    return fraction;
}
