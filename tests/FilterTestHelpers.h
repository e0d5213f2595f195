#pragma once

#include "engine/FilterBank.h"
#include "tests/TestHelpers.h"

#include <cmath>
#include <complex>
#include <vector>

namespace tindra::test
{
// One filter of the given type; a FilterType made from a value outside 1..6 (FilterType{9}) carries that
// value into the definition unchanged.
inline std::vector<FilterDef> oneFilter(FilterType type, bool analog, FilterPoint point)
{
    FilterDef def;
    def.type = static_cast<int>(type);
    def.analog = analog;
    def.points = {point};
    return {def};
}

// The bank's response to an impulse of the given height on a mono buffer, processed in blocks of 512.
inline std::vector<float> impulseResponse(FilterBank& bank, const std::vector<FilterDef>& defs, int length,
                                          float height, float morph = 0.0f)
{
    std::vector<float> response(static_cast<size_t>(length), 0.0f);
    response[0] = height;
    for (int start = 0; start < length; start += 512)
    {
        float* channel = response.data() + start;
        juce::AudioBuffer<float> block(&channel, 1, std::min(512, length - start));
        bank.process(block, defs, morph);
    }
    return response;
}

// The discrete-time Fourier transform of a finite response at one frequency.
inline std::complex<double> dtft(const std::vector<float>& h, double freq, double sampleRate)
{
    const double w = twoPi * freq / sampleRate;
    std::complex<double> sum = 0.0;
    for (size_t n = 0; n < h.size(); ++n)
        sum += static_cast<double>(h[n]) * std::polar(1.0, -w * static_cast<double>(n));
    return sum;
}

inline double magnitudeDb(std::complex<double> h)
{
    return 20.0 * std::log10(std::abs(h));
}

// The analog prototype of each type (Audio EQ Cookbook), mapped to the digital domain by the bilinear
// transform prewarped at the filter's frequency: s = j tan(pi f / fs) / tan(pi f0 / fs). A trapezoidal
// SVF and a cookbook biquad both realise exactly this response.
inline std::complex<double> prototypeResponse(FilterType type, FilterPoint p, double freq, double sampleRate)
{
    const double pi = 3.141592653589793;
    const std::complex<double> s(0.0, std::tan(pi * freq / sampleRate) / std::tan(pi * p.freq / sampleRate));
    const double q = p.q, a = std::pow(10.0, p.gain / 40.0), rootA = std::sqrt(a);
    const auto s2 = s * s;
    const auto plain = s2 + s / q + 1.0;
    switch (type)
    {
    case FilterType::lowShelf:
        return a * (s2 + rootA / q * s + a) / (a * s2 + rootA / q * s + 1.0);
    case FilterType::highShelf:
        return a * (a * s2 + rootA / q * s + 1.0) / (s2 + rootA / q * s + a);
    case FilterType::lowPass:
        return 1.0 / plain;
    case FilterType::highPass:
        return s2 / plain;
    case FilterType::bandPass:
        return (s / q) / plain;
    case FilterType::notch:
        return (s2 + 1.0) / plain;
    case FilterType::bell:
    default:
        return (s2 + s * (a / q) + 1.0) / (s2 + s / (a * q) + 1.0);
    }
}

// |H| of a biquad's own normalised coefficients.
inline std::complex<double> biquadResponse(const Biquad& b, double freq, double sampleRate)
{
    const auto z1 = std::polar(1.0, -twoPi * freq / sampleRate);
    const auto z2 = z1 * z1;
    return (b.b0 + b.b1 * z1 + b.b2 * z2) / (1.0 + b.a1 * z1 + b.a2 * z2);
}

inline bool allFinite(const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite(buffer.getSample(ch, i)))
                return false;
    return true;
}

// Twenty filters on, alternating modes, every type, each morphing along three points; a fast free-running
// morph so that every block computes new coefficients.
inline void loadHeavyFilterSet(HFTindraAudioProcessor& p)
{
    for (int i = 0; i < 20; ++i)
    {
        p.setFilterPoints(i, {{100.0f + 40.0f * float(i), 6.0f, 0.7f},
                              {3000.0f, -9.0f, 4.0f},
                              {12000.0f - 300.0f * float(i), 12.0f, 1.5f}});
        p.setFilterType(i, i % numFilterTypes);
        p.setFilterAnalog(i, i % 2 == 0);
        p.setFilterEnabled(i, true);
    }
    setParam(p, "morph_source", 2.0f);
    setParam(p, "morph_rate_hz", 40.0f);
}

// Deterministic white noise in [-amplitude, amplitude], the same on every channel.
inline void fillNoise(juce::AudioBuffer<float>& buffer, juce::Random& random, float amplitude)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float v = amplitude * (2.0f * random.nextFloat() - 1.0f);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.setSample(ch, i, v);
    }
}
} // namespace tindra::test
