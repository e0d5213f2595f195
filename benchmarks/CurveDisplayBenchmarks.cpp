#include "editor/CurveDisplay.h"
#include "engine/HFTindraAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
// A processor that has played a little pink-ish noise, so the spectrum is full, holding either the
// default filter set (3 filters on) or all 20 filters on, each with a 12-point morph path.
void prepareProcessor(HFTindraAudioProcessor& processor, int enabledFilters)
{
    processor.prepareToPlay(48000.0, 512);

    if (enabledFilters > 3)
        for (int i = 0; i < 20; ++i)
        {
            std::vector<tindra::FilterPoint> path;
            for (int k = 0; k < 12; ++k)
            {
                const float t = float(k) / 11.0f;
                const float freq = 30.0f * std::pow(600.0f, (float(i) + 8.0f * t) / 28.0f);
                const float gain = 12.0f * std::sin(float(i) * 0.9f + 5.0f * t);
                path.push_back({freq, gain, 0.5f + float(i % 5)});
            }
            processor.setFilterPoints(i, path);
            processor.setFilterType(i, i % 7);
            processor.setFilterEnabled(i, true);
        }

    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    juce::Random random(7);
    float lowPassed = 0.0f;
    for (int block = 0; block < 8; ++block)
    {
        for (int n = 0; n < buffer.getNumSamples(); ++n)
        {
            lowPassed += 0.05f * (random.nextFloat() * 2.0f - 1.0f - lowPassed);
            buffer.setSample(0, n, 0.5f * lowPassed);
            buffer.setSample(1, n, 0.5f * lowPassed);
        }
        processor.processBlock(buffer, midi);
    }
    processor.currentMorphPosition.store(0.37f);
}

// One full paint of the display into an image of its size.
void CurveDisplayPaint(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1)), filters = int(state.range(2));
    HFTindraAudioProcessor processor;
    prepareProcessor(processor, filters);

    tindra::CurveDisplay display(processor);
    display.stopTimer();
    display.setSize(width, height);
    display.timerCallback();

    juce::Image image(juce::Image::ARGB, width, height, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        display.paint(g);
    }
    benchmark::DoNotOptimize(image.getPixelAt(width / 2, height / 2));
}

// The floor of any paint at that size: one opaque fill of the plot.
void CurveDisplayBaselineFill(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    juce::Image image(juce::Image::ARGB, width, height, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        g.setColour(juce::Colour(0xff090b0eu));
        g.fillRect(image.getBounds().toFloat().reduced(1.0f));
    }
    benchmark::DoNotOptimize(image.getPixelAt(width / 2, height / 2));
}
} // namespace

BENCHMARK(CurveDisplayPaint)
    ->ArgNames({"w", "h", "filters"})
    ->Args({990, 660, 3})
    ->Args({990, 660, 20})
    ->Args({1800, 1200, 3})
    ->Args({1800, 1200, 20})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(CurveDisplayBaselineFill)
    ->ArgNames({"w", "h"})
    ->Args({990, 660})
    ->Args({1800, 1200})
    ->Unit(benchmark::kMillisecond);
