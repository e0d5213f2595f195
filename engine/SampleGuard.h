#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace tindra
{
// Keeps NaN and infinities out of the audio road. A bad sample from upstream (a glitching plug-in, a
// bad automation value) or a filter chain that overflows must never silence the plug-in for good, nor
// reach the host: non-finite samples are read as silence where they enter and leave the road, and a
// filter whose state went bad starts again from rest (FilterBank).
//
// The sample tests look at the bits, not at the value, so that the loops vectorise and no compiler
// setting can fold the test away.
inline float finiteOrZero(float sample)
{
    std::uint32_t bits;
    std::memcpy(&bits, &sample, sizeof bits);
    // NaN and the two infinities, and only they, have every exponent bit set.
    return (bits & 0x7f800000u) == 0x7f800000u ? 0.0f : sample;
}

// Every sample times the gain, with a non-finite result (also one that the gain overflowed) as 0.
inline void scaleZeroingNonFinite(float* samples, int numSamples, float gain)
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = finiteOrZero(samples[i] * gain);
}

inline void zeroNonFinite(float* samples, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = finiteOrZero(samples[i]);
}

// A filter state that is not finite, or beyond what any float sample can carry, can only feed the chain
// infinities and NaN from then on.
inline bool isUsableFilterState(double state)
{
    return std::abs(state) <= static_cast<double>(std::numeric_limits<float>::max());
}
} // namespace tindra
