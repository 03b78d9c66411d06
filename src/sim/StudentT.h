// Student's t distribution: the two-sided critical value for a confidence interval of a mean
// from a few values, where the normal 1.96 would be too narrow.
#pragma once

class StudentT {
public:
    // The probability that T with `degrees` degrees of freedom is at most `t`.
    static double cumulative(double t, int degrees);
    // The t whose two-sided tails together hold 1 - `confidence` (2.776 for 0.95 and 4
    // degrees); `degrees` of at least 1.
    static double criticalValue(double confidence, int degrees);

private:
    // The regularised incomplete beta function I_x(a, b).
    static double incompleteBeta(double x, double a, double b);
    static double betaContinuedFraction(double x, double a, double b);
};
