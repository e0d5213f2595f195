#pragma once

#include "engine/FilterType.h"

#include <algorithm>
#include <cmath>

namespace tindra
{
// What both coefficient functions derive from a point before they design a filter.
//
// Frequency and Q are clamped as the filters need them (20 Hz .. 0.49 x the sample rate, Q at least
// 0.05). Points come from saved states, presets and edits unchecked, and NaN slips through std::min and
// std::max, so the values are made safe here, where every coefficient is computed:
// - NaN frequency, Q or gain takes the default point's value (1000 Hz, Q 0.707, 0 dB);
// - Q above 1000 acts as 1000 and gain beyond +-120 dB as that limit. Both lie far outside anything the
//   editor or the edits write (PointLimits: Q 0.1..18, +-24 dB), so no real setting changes, but an infinite
//   or absurd value can no longer put a pole on the unit circle (an ever-growing state) or overflow
//   10^(gain/40).
struct FilterDesign
{
    static constexpr double twoPi = 6.283185307179586;
    static constexpr double pi = 3.141592653589793;
    static constexpr double maxQ = 1000.0;
    static constexpr double maxGainDb = 120.0;

    double a = 1.0;       // 10^(gain / 40)
    double freq = 1000.0; // clamped frequency in Hz
    double q = 0.707;     // clamped Q
    double gainDb = 0.0;  // gain in dB after the safety limit

    FilterDesign(double freqHz, double quality, double gainInDb, double sampleRate)
    {
        freqHz = std::isnan(freqHz) ? 1000.0 : freqHz;
        quality = std::isnan(quality) ? static_cast<double>(0.707f) : quality;
        gainDb = safeGainDb(gainInDb);

        a = std::pow(10.0, gainDb / 40.0);
        freq = freqHz < 20.0 ? 20.0 : std::min(freqHz, 0.49 * sampleRate);
        q = std::clamp(quality, 0.05, maxQ);
    }

    static double safeGainDb(double gainInDb)
    {
        return std::isnan(gainInDb) ? 0.0 : std::clamp(gainInDb, -maxGainDb, maxGainDb);
    }

    // The analog mode's saturation amount: fixed for the gainless types, otherwise growing with the boost
    // or cut, |gain| / 36, up to 0.5 at 18 dB.
    static double analogDrive(int type, double gainInDb)
    {
        if (isGainlessType(type))
            return 0.18;
        return std::min(std::abs(safeGainDb(gainInDb)) / 18.0 * 0.5, 0.5);
    }
};
} // namespace tindra
