#include "engine/FilterBank.h"

#include "engine/FilterDesign.h"
#include "engine/DoublePair.h"
#include "engine/Saturation.h"

namespace tindra
{
namespace
{
// The analog mode's linear filter over a block, both channels side by side; each output is rounded to
// single precision, as the saturation that may follow expects. With one channel the second lane runs on
// silence from a cleared state and is thrown away, so channel 1's state stays as it was.
template<bool stereo> void runAnalog(Svf& f, float* left, float* right, int numSamples)
{
    using P = DoublePair;
    P ic1 = P::of(f.ic1eq[0], stereo ? f.ic1eq[1] : 0.0);
    P ic2 = P::of(f.ic2eq[0], stereo ? f.ic2eq[1] : 0.0);
    const P a1 = P::broadcast(f.a1), a2 = P::broadcast(f.a2), a3 = P::broadcast(f.a3);
    const P m0 = P::broadcast(f.m0), m1 = P::broadcast(f.m1), m2 = P::broadcast(f.m2);
    const P two = P::broadcast(2.0);

    for (int n = 0; n < numSamples; ++n)
    {
        const P x = P::fromFloats(left[n], stereo ? right[n] : 0.0f);
        const P d = x - ic2;
        const P band = a1 * ic1 + a2 * d;
        const P low = ic2 + a2 * ic1 + a3 * d;
        ic1 = two * band - ic1;
        ic2 = two * low - ic2;

        float out0, out1;
        (m0 * x + m1 * band + m2 * low).toFloats(out0, out1);
        left[n] = out0;
        if constexpr (stereo)
            right[n] = out1;
    }

    f.ic1eq[0] = ic1.lane0();
    f.ic2eq[0] = ic2.lane0();
    if constexpr (stereo)
    {
        f.ic1eq[1] = ic1.lane1();
        f.ic2eq[1] = ic2.lane1();
    }
}

template<bool stereo> void runDigital(Biquad& f, float* left, float* right, int numSamples)
{
    using P = DoublePair;
    P z1 = P::of(f.z1[0], stereo ? f.z1[1] : 0.0);
    P z2 = P::of(f.z2[0], stereo ? f.z2[1] : 0.0);
    const P b0 = P::broadcast(f.b0), b1 = P::broadcast(f.b1), b2 = P::broadcast(f.b2);
    const P a1 = P::broadcast(f.a1), a2 = P::broadcast(f.a2);

    for (int n = 0; n < numSamples; ++n)
    {
        const P x = P::fromFloats(left[n], stereo ? right[n] : 0.0f);
        const P y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;

        float out0, out1;
        y.toFloats(out0, out1);
        left[n] = out0;
        if constexpr (stereo)
            right[n] = out1;
    }

    f.z1[0] = z1.lane0();
    f.z2[0] = z2.lane0();
    if constexpr (stereo)
    {
        f.z1[1] = z1.lane1();
        f.z2[1] = z2.lane1();
    }
}

// A NaN or an overflow that got into a filter's state would keep it producing NaN or infinities for good,
// and every filter after it with it. Checked once per block, after the filter ran: such a filter starts
// the next block from rest, as after a reset.
template<typename Filter> void restIfUnusable(Filter& filter)
{
    if (!filter.stateIsUsable())
        filter.resetState();
}
} // namespace

void FilterBank::process(juce::AudioBuffer<float>& buffer, const std::vector<FilterDef>& defs, float morph)
{
    const int numChannels = juce::jmin(buffer.getNumChannels(), 2);
    const int numSamples = buffer.getNumSamples();
    const int numFilters = juce::jmin(static_cast<int>(defs.size()), numSlots);
    if (numChannels == 0)
        return;

    float* left = buffer.getWritePointer(0);
    float* right = numChannels > 1 ? buffer.getWritePointer(1) : nullptr;
    const bool stereo = right != nullptr;

    for (int i = 0; i < numFilters; ++i)
    {
        const auto& def = defs[static_cast<size_t>(i)];
        if (!def.on)
            continue;

        // Coefficients once per block: within a block every filter holds the point of the block's morph
        // position. A point that has not moved since the record's last design keeps its coefficients.
        const auto point = def.getPointAt(morph);
        const auto slot = static_cast<size_t>(i);

        if (def.analog)
        {
            if (!svfDesign[slot].matches(def.type, point, sampleRate))
            {
                svf[slot].setCoefficients(def.type, point.freq, point.q, point.gain, sampleRate);
                svfDesign[slot] = {true, def.type, point.freq, point.q, point.gain, sampleRate};
            }
            if (stereo)
                runAnalog<true>(svf[slot], left, right, numSamples);
            else
                runAnalog<false>(svf[slot], left, right, numSamples);
            restIfUnusable(svf[slot]);

            // The saturation reads only the filter's rounded outputs, so it runs as a second pass over each
            // channel, where whole vectors of samples go through the tanh at once.
            if (const double drive = FilterDesign::analogDrive(def.type, point.gain); drive > 0.0)
            {
                saturate(left, numSamples, drive);
                if (stereo)
                    saturate(right, numSamples, drive);
            }
        }
        else
        {
            if (!biquadDesign[slot].matches(def.type, point, sampleRate))
            {
                biquad[slot].setCoefficients(def.type, point.freq, point.q, point.gain, sampleRate);
                biquadDesign[slot] = {true, def.type, point.freq, point.q, point.gain, sampleRate};
            }
            if (stereo)
                runDigital<true>(biquad[slot], left, right, numSamples);
            else
                runDigital<false>(biquad[slot], left, right, numSamples);
            restIfUnusable(biquad[slot]);
        }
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
