#pragma once

#include "engine/HFTindraAudioProcessor.h"

#include <cctype>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace tindra::test
{
inline constexpr double twoPi = 6.283185307179586;

// Every filter type, in the order of their stored values.
inline constexpr FilterType allFilterTypes[] = {
    FilterType::bell,     FilterType::lowShelf, FilterType::highShelf, FilterType::lowPass,
    FilterType::highPass, FilterType::bandPass, FilterType::notch};
inline constexpr int numFilterTypes = static_cast<int>(std::size(allFilterTypes));

// Sets a parameter through the same call hosts and the editor use, in the parameter's own unit.
inline void setParam(HFTindraAudioProcessor& p, const char* id, float value)
{
    auto* param = p.apvts.getParameter(id);
    param->setValueNotifyingHost(param->convertTo0to1(value));
}

inline float paramValue(HFTindraAudioProcessor& p, const char* id)
{
    return p.apvts.getRawParameterValue(id)->load();
}

// A case name for a parameterised test, made from a sentence: words joined by underscores, every other
// character dropped, except that a sign in front of a number is spelt out ("returns -1" gives
// "returns_minus1"), so that a failure names its case and two cases never share a name.
inline std::string testCaseName(const std::string& sentence)
{
    std::string name;
    bool gap = false;
    for (size_t i = 0; i < sentence.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(sentence[i]);
        const bool sign = (c == '-' || c == '+') && i + 1 < sentence.size() &&
                          std::isdigit(static_cast<unsigned char>(sentence[i + 1])) &&
                          (i == 0 || !std::isalnum(static_cast<unsigned char>(sentence[i - 1])));
        if (!std::isalnum(c) && !sign)
        {
            gap = true;
            continue;
        }
        if (gap && !name.empty())
            name += '_';
        gap = false;
        if (sign)
            name += c == '-' ? "minus" : "plus";
        else
            name += static_cast<char>(c);
    }
    return name;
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
inline double measureGainDb(juce::AudioProcessor& p, double freq, double sampleRate, int blockSize = 512,
                            float amplitude = 0.01f, int settleBlocks = 200, int measureBlocks = 40)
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
