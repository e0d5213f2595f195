#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <vector>

// Signals, measurements and parameters by name on any juce::AudioProcessor: the engine's processor in the
// unit tests, the loaded module in the host tests. Nothing here knows the plug-in's own classes, so both test
// programs share it.
namespace tindra::test
{
inline constexpr double twoPi = 6.283185307179586;

// The parameter with this name, as a host lists it (the plug-in's ids are hashed into VST3 parameter
// numbers, so a host knows its parameters by name and index); null when there is none.
inline juce::AudioProcessorParameter* findParameter(juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* param : processor.getParameters())
        if (param->getName(100) == name)
            return param;
    return nullptr;
}

// Sets the parameter with this name to a normalised value, announced as a host announces it; false when
// there is no such parameter.
inline bool setParameter(juce::AudioProcessor& processor, const juce::String& name, float normalised)
{
    auto* param = findParameter(processor, name);
    if (param != nullptr)
        param->setValueNotifyingHost(normalised);
    return param != nullptr;
}

inline void fillConstant(juce::AudioBuffer<float>& buffer, float value)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(ch), value, buffer.getNumSamples());
}

// Writes a sine continuing from sample index `start`, the same on every channel.
inline void fillSine(juce::AudioBuffer<float>& buffer, double freq, double sampleRate, float amplitude,
                     long long start = 0)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto v =
            amplitude * static_cast<float>(std::sin(twoPi * freq * double(start + i) / sampleRate));
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.setSample(ch, i, v);
    }
}

inline double rms(const float* data, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += double(data[i]) * data[i];
    return n > 0 ? std::sqrt(sum / n) : 0.0;
}

inline double toDb(double gain)
{
    return 20.0 * std::log10(gain);
}

// Steady-state gain in dB of a processor at one frequency: a quiet sine runs through whole blocks until
// the filters have settled, then input and output RMS are compared on channel 0.
inline double measureGainDb(juce::AudioProcessor& p, double freq, double sampleRate = 48000.0,
                            int blockSize = 512, float amplitude = 0.01f, int settleBlocks = 200,
                            int measureBlocks = 40)
{
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    double inSum = 0.0, outSum = 0.0;
    long long pos = 0;
    for (int b = 0; b < settleBlocks + measureBlocks; ++b)
    {
        fillSine(buffer, freq, sampleRate, amplitude, pos);
        std::vector<float> input(buffer.getReadPointer(0), buffer.getReadPointer(0) + blockSize);
        p.processBlock(buffer, midi);
        if (b >= settleBlocks)
            for (int i = 0; i < blockSize; ++i)
            {
                inSum += double(input[size_t(i)]) * input[size_t(i)];
                outSum += double(buffer.getSample(0, i)) * buffer.getSample(0, i);
            }
        pos += blockSize;
    }
    return 10.0 * std::log10(outSum / inSum);
}
} // namespace tindra::test
