#pragma once

#include "engine/Biquad.h"
#include "engine/FilterDef.h"
#include "engine/Svf.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace tindra
{
// The 20 filter slots, run in series on at most two channels. Every slot has an analog and a digital
// record; a block runs only the record of the slot's current mode, so the other keeps its state and a
// filter switched back resumes where it stopped. States are cleared only by reset.
//
// Audio thread: process, once per block. The owner sets sampleRate and calls reset while no block runs.
class FilterBank
{
public:
    static constexpr int numSlots = 20;

    // Filters the buffer in place with the definitions' points at the morph position. The caller keeps
    // the definitions alive for the call. Allocates, locks and waits for nothing.
    void process(juce::AudioBuffer<float>& buffer, const std::vector<FilterDef>& defs, float morph);

    // Clears every filter state; coefficients and the sample rate stay.
    void reset();

    std::array<Svf, numSlots> svf;
    std::array<Biquad, numSlots> biquad;
    double sampleRate = 44100.0;

private:
    static void runAnalog(Svf& filter, double drive, float* const* channels, int numChannels, int numSamples);
    static void runDigital(Biquad& filter, float* const* channels, int numChannels, int numSamples);
};
} // namespace tindra
