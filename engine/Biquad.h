#pragma once

#include "engine/SampleGuard.h"

namespace tindra
{
// The digital mode of a filter slot: an Audio EQ Cookbook biquad run in transposed direct form II, in
// double precision, without saturation. Coefficients are divided by a0; the states are per channel
// (index 0 and 1). With its initial values it passes the signal unchanged. The record holds coefficients and
// states only: the filter bank runs the recurrence over whole blocks (FilterBank.cpp).
struct Biquad
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double z1[2] = {0.0, 0.0};
    double z2[2] = {0.0, 0.0};

    // Designs the filter for a FilterType value (every value outside 1..6 is a bell), leaving the states
    // as they are. The curve display calls this on records of its own to draw responses.
    void setCoefficients(int type, double freq, double q, double gainDb, double sampleRate);

    void resetState() { z1[0] = z1[1] = z2[0] = z2[1] = 0.0; }

    // False once a state is NaN, infinite or beyond the float range; the filter bank then starts the
    // filter again from rest.
    bool stateIsUsable() const
    {
        return isUsableFilterState(z1[0]) && isUsableFilterState(z1[1]) && isUsableFilterState(z2[0]) &&
               isUsableFilterState(z2[1]);
    }
};
} // namespace tindra
