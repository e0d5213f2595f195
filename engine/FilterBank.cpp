#include "engine/FilterBank.h"

#include "engine/FilterDesign.h"

#include <cmath>

namespace tindra
{
void FilterBank::process(juce::AudioBuffer<float>& buffer, const std::vector<FilterDef>& defs, float morph)
{
    const int numChannels = juce::jmin(buffer.getNumChannels(), 2);
    const int numSamples = buffer.getNumSamples();
    const int numFilters = juce::jmin(static_cast<int>(defs.size()), numSlots);

    float* channels[2] = {};
    for (int ch = 0; ch < numChannels; ++ch)
        channels[ch] = buffer.getWritePointer(ch);

    for (int i = 0; i < numFilters; ++i)
    {
        const auto& def = defs[static_cast<size_t>(i)];
        if (!def.on)
            continue;

        // Coefficients once per block: within a block every filter holds the point of the block's morph
        // position.
        const auto point = def.getPointAt(morph);
        const auto freq = static_cast<double>(point.freq);
        const auto q = static_cast<double>(point.q);
        const auto gain = static_cast<double>(point.gain);
        const auto slot = static_cast<size_t>(i);

        if (def.analog)
        {
            svf[slot].setCoefficients(def.type, freq, q, gain, sampleRate);
            const double drive = FilterDesign::analogDrive(def.type, gain);
            runAnalog(svf[slot], drive, channels, numChannels, numSamples);
        }
        else
        {
            biquad[slot].setCoefficients(def.type, freq, q, gain, sampleRate);
            runDigital(biquad[slot], channels, numChannels, numSamples);
        }
    }
}

void FilterBank::runAnalog(Svf& filter, double drive, float* const* channels, int numChannels, int numSamples)
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* samples = channels[ch];
        for (int n = 0; n < numSamples; ++n)
        {
            const auto y = static_cast<float>(filter.processSample(static_cast<double>(samples[n]), ch));
            if (drive > 0.0)
            {
                // Gentle tanh saturation blended with the clean signal.
                const auto clean = static_cast<double>(y);
                samples[n] = static_cast<float>(drive * std::tanh(1.5 * clean) / 1.5 + (1.0 - drive) * clean);
            }
            else
            {
                samples[n] = y;
            }
        }
    }
}

void FilterBank::runDigital(Biquad& filter, float* const* channels, int numChannels, int numSamples)
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* samples = channels[ch];
        for (int n = 0; n < numSamples; ++n)
            samples[n] = static_cast<float>(filter.processSample(static_cast<double>(samples[n]), ch));
    }
}

void FilterBank::reset()
{
    for (auto& filter : svf)
        filter.resetState();
    for (auto& filter : biquad)
        filter.resetState();
}
} // namespace tindra
