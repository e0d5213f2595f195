#pragma once

#include <array>
#include <atomic>

namespace tindra
{
// The morph modulator: once per block it yields the morph position 0..1 from the hand-set value, a cycle
// locked to the host's tempo and position, or a free-running cycle, shaped by direction and easing.
// Audio thread only; the owner sets the fields and the parameter links while no block runs.
class MorphLfo
{
public:
    // Beats per cycle of each sync rate, "32 Bars" to "1/32T".
    static constexpr std::array<double, 20> beatsPerCycle{
        128.0, 64.0,      32.0, 16.0, 8.0,       4.0,  2.0,   3.0,       4.0 / 3.0, 1.0,
        1.5,   2.0 / 3.0, 0.5,  0.75, 1.0 / 3.0, 0.25, 0.375, 1.0 / 6.0, 0.125,     1.0 / 12.0};

    float next(float manualPosition, double tempo, double ppqPosition, bool playing, int numSamples,
               bool hold);

    static float shape(float position, int direction, int easing);

    double sampleRate = 44100.0;
    float phase = 0.0f;
    float lastPosition = 0.0f; // before shaping: the phase, or the clamped hand-set value

    std::atomic<float>* sourceParam = nullptr;
    std::atomic<float>* syncRateParam = nullptr;
    std::atomic<float>* rateHzParam = nullptr;
    std::atomic<float>* directionParam = nullptr;
    std::atomic<float>* easingParam = nullptr;
};
} // namespace tindra
