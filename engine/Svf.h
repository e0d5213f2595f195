#pragma once

#include "engine/SampleGuard.h"

namespace tindra
{
// The analog mode of a filter slot: a linear trapezoidal (zero-delay-feedback) state-variable filter,
// after Zavalishin and Simper, in double precision. The output mixes the input, the band and the low
// outputs with m0, m1 and m2; the filter bank adds the saturation. States are per channel (index 0 and
// 1). With its initial values it passes the signal unchanged. The record holds coefficients and states
// only: the filter bank runs the recurrence over whole blocks (FilterBank.cpp).
struct Svf
{
    double a1 = 1.0;
    double a2 = 0.0;
    double a3 = 0.0;
    double m0 = 1.0;
    double m1 = 0.0;
    double m2 = 0.0;
    double ic1eq[2] = {0.0, 0.0};
    double ic2eq[2] = {0.0, 0.0};

    // Designs the filter for a FilterType value (every value outside 1..6 is a bell), leaving the states
    // as they are.
    void setCoefficients(int type, double freq, double q, double gainDb, double sampleRate);

    void resetState() { ic1eq[0] = ic1eq[1] = ic2eq[0] = ic2eq[1] = 0.0; }

    // False once a state is NaN, infinite or beyond the float range; the filter bank then starts the
    // filter again from rest.
    bool stateIsUsable() const
    {
        return isUsableFilterState(ic1eq[0]) && isUsableFilterState(ic1eq[1]) &&
               isUsableFilterState(ic2eq[0]) && isUsableFilterState(ic2eq[1]);
    }
};
} // namespace tindra
