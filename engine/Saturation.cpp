/*
 * Runs the saturation curve over one channel in place, choosing between the four-lane AVX unit and
 * the two-lane DoublePair loop. hasWideUnit is fixed during static initialisation, so the audio
 * thread only reads a constant. saturate lets runWide take whole groups of four, then hands what
 * is left to runPairs. Both paths evaluate the same formula lane by lane, so they give the same
 * samples.
 */
#include "engine/Saturation.h"

#include "engine/DoublePair.h"
#include "engine/VectorTanh.h"

#if TINDRA_SATURATION_WIDE
#if defined(_MSC_VER)
#include <intrin.h>
#else
#include <cpuid.h>
#endif
#endif

namespace tindra
{
namespace
{
// AVX needs the processor's flag and the operating system's saving of the wide registers (XCR0 bits 1
// and 2). Read once when the module loads, never on the audio thread.
bool processorHasAvx()
{
#if TINDRA_SATURATION_WIDE
#if defined(_MSC_VER)
    int info[4] = {};
    __cpuid(info, 1);
    const auto ecx = static_cast<unsigned>(info[2]);
    // Bit 28 reports AVX and bit 27 reports OSXSAVE; without OSXSAVE the xgetbv below is not
    // allowed to run.
    if ((ecx & (1u << 27)) == 0 || (ecx & (1u << 28)) == 0)
        return false;
    return (_xgetbv(0) & 6) == 6;
#else
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0)
        return false;
    if ((ecx & (1u << 27)) == 0 || (ecx & (1u << 28)) == 0)
        return false;
    unsigned low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (low & 6u) == 6u;
#endif
#else
    return false;
#endif
}

const bool hasWideUnit = processorHasAvx();
} // namespace

namespace saturation
{
bool wideAvailable()
{
    return hasWideUnit;
}

void runPairs(float* samples, int numSamples, double drive)
{
    using P = DoublePair;
    const P wet = P::broadcast(drive), dry = P::broadcast(1.0 - drive), oneAndHalf = P::broadcast(1.5);
    const auto shape = [&](P y) { return wet * vectorTanh(oneAndHalf * y) / oneAndHalf + dry * y; };

    int n = 0;
    for (; n + 2 <= numSamples; n += 2)
        shape(P::fromFloats(samples[n], samples[n + 1])).toFloats(samples[n], samples[n + 1]);
    // With an odd count the last sample is paired with a zero lane, whose result is thrown away;
    // for 5 samples the loop does 0–1 and 2–3, and this does 4.
    if (n < numSamples)
    {
        float unused = 0.0f;
        shape(P::fromFloats(samples[n], 0.0f)).toFloats(samples[n], unused);
    }
}

#if !TINDRA_SATURATION_WIDE
int runWide(float*, int, double)
{
    return 0;
}
#endif
} // namespace saturation

void saturate(float* samples, int numSamples, double drive)
{
    int done = 0;
    if (hasWideUnit)
        done = saturation::runWide(samples, numSamples, drive);
    // runWide returns a multiple of four, so at most three samples remain; for 10 samples it does
    // 8 and runPairs does 2. Without AVX, done stays 0 and runPairs does them all.
    saturation::runPairs(samples + done, numSamples - done, drive);
}
} // namespace tindra
