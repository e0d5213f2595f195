#include "engine/MorphLfo.h"

#include <algorithm>
#include <cmath>

namespace tindra
{
float MorphLfo::next(float manualPosition, double tempo, double ppqPosition, bool playing, int numSamples,
                     bool hold)
{
    const int direction = static_cast<int>(directionParam->load());
    const int easing = static_cast<int>(easingParam->load());

    if (hold)
        return shape(lastPosition, direction, easing);

    const int source = static_cast<int>(sourceParam->load());

    if (source == 0)
    {
        lastPosition = std::clamp(manualPosition, 0.0f, 1.0f);
        return shape(lastPosition, direction, easing);
    }

    const auto blockSeconds = static_cast<float>(numSamples / std::max(sampleRate, 1.0));
    float rate;

    if (source == 1)
    {
        const int index = std::clamp(static_cast<int>(syncRateParam->load()), 0, 19);
        const double beats = beatsPerCycle[static_cast<size_t>(index)];

        // A playing host with a position places the cycle exactly; otherwise it runs on from the tempo.
        if (playing && ppqPosition >= 0.0)
        {
            phase = static_cast<float>(std::fmod(ppqPosition / beats, 1.0));
            lastPosition = phase;
            return shape(phase, direction, easing);
        }

        rate = static_cast<float>(tempo / 60.0 / beats);
    }
    else
    {
        rate = rateHzParam->load();
    }

    float t = rate * blockSeconds + phase;
    t -= std::floor(t);
    // An absurd host tempo overflows the rate and leaves no phase to run on from; the cycle restarts at 0
    // rather than staying not-a-number.
    if (!std::isfinite(t))
        t = 0.0f;
    phase = t;
    lastPosition = t;
    return shape(t, direction, easing);
}

float MorphLfo::shape(float position, int direction, int easing)
{
    float x = position;

    if (direction == 1)
        x = x < 0.5f ? 2.0f * x : 2.0f - 2.0f * x;
    else if (direction == 2)
        x = 1.0f - x;

    if (easing == 1)
        x = x * x;
    else if (easing == 2)
        x = 1.0f - (1.0f - x) * (1.0f - x);

    // Written so that a not-a-number position also lands on 0.
    if (!(x >= 0.0f))
        return 0.0f;
    return x > 1.0f ? 1.0f : x;
}
} // namespace tindra
