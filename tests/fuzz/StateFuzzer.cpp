#include "engine/HFTindraAudioProcessor.h"
#include "engine/StateBlock.h"

#include <climits>
#include <cmath>
#include <cstdint>

// Every input is given to setStateInformation of one fresh processor and to loadPresetData of another.
// Besides the sanitizers' own reports, the run stops (trap) when a processor comes out half changed:
// a refused block must change nothing, a preset must keep the mappings, and afterwards the processor must
// hold 20 filters, save a block that reads back, and process audio to finite samples.
namespace
{
void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

juce::MemoryBlock saved(HFTindraAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation(block);
    return block;
}

void requireWhole(HFTindraAudioProcessor& p)
{
    require(p.paths.getNumChildren() == 20);
    const auto defs = std::atomic_load(&p.filterDefs);
    require(defs != nullptr && defs->size() <= 20);

    const auto block = saved(p);
    require(tindra::readStateBlock(block.getData(), int(block.getSize())) != nullptr);

    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    for (int round = 0; round < 2; ++round)
    {
        for (int i = 0; i < 64; ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample(ch, i, 0.25f * std::sin(0.3f * float(round * 64 + i)));
        p.processBlock(buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                require(std::isfinite(buffer.getSample(ch, i)));
    }
}
} // namespace

// libFuzzer's entry points.
extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Processors start message-thread timers. JUCE stays up until the process ends: shutting it down from
    // a static destructor would race JUCE's own statics.
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int count = int(std::min<std::size_t>(size, INT_MAX));
    const bool readable = tindra::readStateBlock(data, count) != nullptr;

    {
        HFTindraAudioProcessor p;
        p.prepareToPlay(48000.0, 64);
        const auto before = saved(p);
        p.setStateInformation(data, count);
        if (!readable)
            require(saved(p) == before);
        requireWhole(p);
    }

    {
        HFTindraAudioProcessor p;
        p.prepareToPlay(48000.0, 64);
        p.midiLearn.mappings = {{7, 1, "mix"}};
        p.midiLearn.rebuildLookupTable();
        const auto before = saved(p);

        const bool applied = p.loadPresetData(data, count);
        require(readable || !applied);
        if (!applied)
            require(saved(p) == before);
        require(p.midiLearn.mappings.size() == 1 && p.midiLearn.mappings[0].cc == 7 &&
                p.midiLearn.mappings[0].channel == 1 && p.midiLearn.mappings[0].paramId == "mix");
        requireWhole(p);
    }
    return 0;
}
