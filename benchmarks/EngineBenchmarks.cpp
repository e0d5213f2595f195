#include "benchmarks/BaselineRatioReporter.h"
#include "engine/HFTindraAudioProcessor.h"
#include "tests/ScalarFilterReference.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// The cost of processBlock at 48 kHz stereo, per block size, for three loads:
// - the default filter set (3 filters on);
// - the heavy load: 20 analog filters on, every point with a gain so every drive is above 0, each filter
//   morphing along 4 points, moved by the free-running modulator;
// - the same 20 filters in digital mode.
// Every figure is read as a ratio to EngineBaseline, measured in the same run: the same 20 analog filters
// written the plain way (one channel, one sample at a time, std::tanh in double) in a tight loop.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int signalLength = 48000;

// One second of noise, the same on both channels, that every benchmark reads in turn.
const std::vector<float>& testSignal()
{
    static const std::vector<float> signal = []
    {
        std::vector<float> s(signalLength);
        juce::Random random(11);
        for (auto& v : s)
            v = 0.25f * (2.0f * random.nextFloat() - 1.0f);
        return s;
    }();
    return signal;
}

void copySignal(juce::AudioBuffer<float>& buffer, int& position)
{
    const int n = buffer.getNumSamples();
    if (position + n > signalLength)
        position = 0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.copyFrom(ch, 0, testSignal().data() + position, n);
    position += n;
}

// The 20 heavy filters: every type in turn, 4 points each spread over the spectrum, every gain of one
// sign per filter, so the drive never reaches 0 along the path.
std::vector<tindra::FilterPoint> heavyPath(int filter)
{
    std::vector<tindra::FilterPoint> path;
    const float sign = filter % 2 == 0 ? 1.0f : -1.0f;
    const float gains[] = {4.0f, 11.0f, 7.0f, 15.0f};
    for (int k = 0; k < 4; ++k)
    {
        const float freq = 40.0f * std::pow(400.0f, float((filter * 3 + k * 7) % 23) / 22.0f);
        path.push_back({freq, sign * gains[k], 0.5f + 0.8f * float((filter + k) % 5)});
    }
    return path;
}

void loadTwentyFilters(HFTindraAudioProcessor& p, bool analog)
{
    for (int i = 0; i < 20; ++i)
    {
        p.setFilterPoints(i, heavyPath(i));
        p.setFilterType(i, i % 7);
        p.setFilterAnalog(i, analog);
        p.setFilterEnabled(i, true);
    }
}

void setParameter(HFTindraAudioProcessor& p, const char* id, float value)
{
    auto* param = p.apvts.getParameter(id);
    param->setValueNotifyingHost(param->convertTo0to1(value));
}

enum class Load
{
    defaultSet,
    heavyAnalog,
    digital
};

void processBlocks(benchmark::State& state, Load load)
{
    const int blockSize = int(state.range(0));
    HFTindraAudioProcessor processor;
    if (load != Load::defaultSet)
        loadTwentyFilters(processor, load == Load::heavyAnalog);
    setParameter(processor, "morph_source", 2.0f); // free-running
    setParameter(processor, "morph_rate_hz", 0.5f);
    processor.prepareToPlay(sampleRate, blockSize);

    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    int position = 0;
    for (auto _ : state)
    {
        copySignal(buffer, position);
        processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(1)[blockSize - 1]);
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
    state.counters["realtime"] =
        benchmark::Counter(blockSize / sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

void EngineDefaultSet(benchmark::State& state)
{
    processBlocks(state, Load::defaultSet);
}

void EngineHeavyAnalog(benchmark::State& state)
{
    processBlocks(state, Load::heavyAnalog);
}

void EngineDigital(benchmark::State& state)
{
    processBlocks(state, Load::digital);
}

// The heavy load's 20 analog filters, held at the middle of their paths, as the plain scalar loop.
void EngineBaseline(benchmark::State& state)
{
    constexpr int length = 4096;
    std::vector<tindra::Svf> filters(20);
    std::vector<double> drives(20);
    for (int i = 0; i < 20; ++i)
    {
        tindra::FilterDef def;
        def.type = i % 7;
        def.points = heavyPath(i);
        const auto point = def.getPointAt(0.5f);
        filters[size_t(i)].setCoefficients(def.type, point.freq, point.q, point.gain, sampleRate);
        drives[size_t(i)] = tindra::FilterDesign::analogDrive(def.type, point.gain);
    }

    juce::AudioBuffer<float> buffer(2, length);
    int position = 0;
    for (auto _ : state)
    {
        copySignal(buffer, position);
        for (int i = 0; i < 20; ++i)
            for (int ch = 0; ch < 2; ++ch)
                tindra::test::runScalarAnalog(filters[size_t(i)], drives[size_t(i)],
                                              buffer.getWritePointer(ch), length, ch);
        benchmark::DoNotOptimize(buffer.getReadPointer(1)[length - 1]);
    }
    state.SetItemsProcessed(state.iterations() * length);
    state.counters["realtime"] =
        benchmark::Counter(length / sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

[[maybe_unused]] const bool comparedWithBaseline =
    tindra::bench::compareWithBaseline("Engine", "EngineBaseline");
} // namespace

// The baseline first, so that every later figure can be read against it.
BENCHMARK(EngineBaseline);
BENCHMARK(EngineDefaultSet)->ArgName("block")->Arg(32)->Arg(128)->Arg(512)->Arg(2048);
BENCHMARK(EngineHeavyAnalog)->ArgName("block")->Arg(32)->Arg(128)->Arg(512)->Arg(2048);
BENCHMARK(EngineDigital)->ArgName("block")->Arg(32)->Arg(128)->Arg(512)->Arg(2048);
