#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

// The live spectrum of the plug-in's output. The audio thread writes the mono output into the ring, per
// sample, and stores the write index once per block; the curve display computes frames from it on the
// message thread about 30 times a second. They share the ring without a lock: every sample and the index
// are relaxed atomics, so each is read whole, and a frame that mixes two blocks is acceptable.
class SpectrumAnalyser
{
public:
    static constexpr int fftOrder = 11;
    static constexpr int size = 1 << fftOrder; // 2048
    static constexpr int numBins = size / 2;   // 1024
    static constexpr float floorDb = -120.0f;

    SpectrumAnalyser();

    // Fills the vector with 1024 levels in dB (never below -120); element k is bin k of the 2048-point
    // transform. Message thread; one caller at a time.
    void computeFrame(std::vector<float>& levels);

    juce::dsp::FFT fft;
    juce::dsp::WindowingFunction<float> window;
    std::array<std::atomic<float>, size> ring;
    std::array<float, size> ordered{};
    std::array<float, size * 2> fftData{};
    std::atomic<int> writeIndex{0};
};
