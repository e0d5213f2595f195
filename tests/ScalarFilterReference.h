#pragma once

#include "engine/Biquad.h"
#include "engine/FilterDef.h"
#include "engine/FilterDesign.h"
#include "engine/Svf.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <vector>

namespace tindra::test
{
// The analog mode written out plainly: one channel, one sample at a time, saturation with std::tanh in
// double. The filter bank's stereo path must sound as this (the equivalence tests), the benchmarks measure
// the engine against it, and with drive 0 it gives the linear filter's own output.
inline void runScalarAnalog(Svf& f, double drive, float* samples, int numSamples, int ch)
{
    for (int n = 0; n < numSamples; ++n)
    {
        const double x = samples[n];
        const double d = x - f.ic2eq[ch];
        const double band = f.a1 * f.ic1eq[ch] + f.a2 * d;
        const double low = f.ic2eq[ch] + f.a2 * f.ic1eq[ch] + f.a3 * d;
        f.ic1eq[ch] = 2.0 * band - f.ic1eq[ch];
        f.ic2eq[ch] = 2.0 * low - f.ic2eq[ch];
        double y = static_cast<float>(f.m0 * x + f.m1 * band + f.m2 * low);
        if (drive > 0.0)
            y = drive * std::tanh(1.5 * y) / 1.5 + (1.0 - drive) * y;
        samples[n] = static_cast<float>(y);
    }
}

inline void runScalarDigital(Biquad& f, float* samples, int numSamples, int ch)
{
    for (int n = 0; n < numSamples; ++n)
    {
        const double x = samples[n];
        const double y = f.b0 * x + f.z1[ch];
        f.z1[ch] = f.b1 * x - f.a1 * y + f.z2[ch];
        f.z2[ch] = f.b2 * x - f.a2 * y;
        samples[n] = static_cast<float>(y);
    }
}

// A filter bank written the plain way: coefficients designed for every enabled filter in every block,
// then each filter over channel 0 and then channel 1, sample by sample.
struct ScalarReferenceBank
{
    std::array<Svf, 20> svf;
    std::array<Biquad, 20> biquad;
    double sampleRate = 44100.0;

    void process(juce::AudioBuffer<float>& buffer, const std::vector<FilterDef>& defs, float morph)
    {
        const int numChannels = juce::jmin(buffer.getNumChannels(), 2);
        const int numFilters = juce::jmin(static_cast<int>(defs.size()), 20);
        for (int i = 0; i < numFilters; ++i)
        {
            const auto& def = defs[size_t(i)];
            if (!def.on)
                continue;
            const auto p = def.getPointAt(morph);
            const double freq = p.freq, q = p.q, gain = p.gain;
            for (int ch = 0; ch < numChannels; ++ch)
            {
                float* samples = buffer.getWritePointer(ch);
                if (def.analog)
                {
                    svf[size_t(i)].setCoefficients(def.type, freq, q, gain, sampleRate);
                    runScalarAnalog(svf[size_t(i)], FilterDesign::analogDrive(def.type, gain), samples,
                                    buffer.getNumSamples(), ch);
                }
                else
                {
                    biquad[size_t(i)].setCoefficients(def.type, freq, q, gain, sampleRate);
                    runScalarDigital(biquad[size_t(i)], samples, buffer.getNumSamples(), ch);
                }
            }
        }
    }
};
} // namespace tindra::test
