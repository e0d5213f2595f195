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
// filter switched back resumes where it stopped. States are cleared by reset, and a record whose state
// is NaN, infinite or beyond the float range after its block starts the next block from rest: so no
// unusable state outlives a block, whatever the input or the settings were.
//
// Both channels of a sample run side by side (DoublePair), each lane computing exactly what the per-channel
// formula computes; the analog saturation then runs over each channel with vectorTanh (Saturation.h). A
// record's coefficients are designed again only when what they are designed from (type, point, sample rate)
// differs from the last design of that record.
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
    // What a record's coefficients were last designed from; a record never designed matches nothing.
    struct Design
    {
        bool valid = false;
        int type = 0;
        float freq = 0.0f, q = 0.0f, gain = 0.0f;
        double sampleRate = 0.0;

        bool matches(int t, const FilterPoint& p, double rate) const
        {
            return valid && type == t && freq == p.freq && q == p.q && gain == p.gain && sampleRate == rate;
        }
    };

    std::array<Design, numSlots> svfDesign;
    std::array<Design, numSlots> biquadDesign;
};
} // namespace tindra
