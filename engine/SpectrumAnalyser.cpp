/*
 * Builds one display frame from the shared ring: it unrolls the ring oldest-first, applies a Hann
 * window, takes the magnitude transform and converts the first half of the bins to decibels.
 */
#include "engine/SpectrumAnalyser.h"

SpectrumAnalyser::SpectrumAnalyser()
    : fft(fftOrder), window(static_cast<size_t>(size), juce::dsp::WindowingFunction<float>::hann, true)
{
    for (auto& sample : ring)
        sample.store(0.0f, std::memory_order_relaxed);
}

void SpectrumAnalyser::computeFrame(std::vector<float>& levels)
{
    // The write index marks the next slot to be overwritten, which is the oldest sample. Masking
    // works because size is a power of two, so the stored index may run past size.
    const int w = writeIndex.load(std::memory_order_relaxed) & (size - 1);

    for (int k = 0; k < size; ++k)
        ordered[static_cast<size_t>(k)] =
            ring[static_cast<size_t>((w + k) & (size - 1))].load(std::memory_order_relaxed);

    window.multiplyWithWindowingTable(ordered.data(), static_cast<size_t>(size));

    // The transform works in place on 2·size floats, so the upper half is cleared of the previous
    // frame's output.
    std::fill(fftData.begin(), fftData.end(), 0.0f);
    std::copy(ordered.begin(), ordered.end(), fftData.begin());
    fft.performFrequencyOnlyForwardTransform(fftData.data());

    levels.resize(static_cast<size_t>(numBins));

    // 2 / 2048 scales a bin-centred sine of amplitude A to about 20 log10(A) dB with the normalised window.
    for (int k = 0; k < numBins; ++k)
        levels[static_cast<size_t>(k)] =
            juce::Decibels::gainToDecibels(fftData[static_cast<size_t>(k)] * 0.0009765625f, floorDb);
}
