// Writes the state fuzzer's seeds: real saved states and presets of processors set up as users set them
// up. Run it from the repository root with the corpus folder as its argument:
//     build/tests/fuzz/TindraFuzzCorpus tests/fuzz/corpus
#include "tests/StateTestHelpers.h"

#include <cmath>
#include <iostream>

using namespace tindra::test;

namespace
{
// Every filter used, every type and mode, paths of one to many points, parameters off their defaults.
void shapeEverything(HFTindraAudioProcessor& p)
{
    for (int slot = 0; slot < 20; ++slot)
    {
        std::vector<tindra::FilterPoint> points;
        for (int k = 0; k <= slot % 5; ++k)
            points.push_back(
                {40.0f * float(slot + 1) * float(k + 1), float(k * 3 - 6), 0.3f + 0.4f * float(k)});
        p.setFilterPoints(slot, points);
        p.setFilterType(slot, slot % 7);
        p.setFilterAnalog(slot, slot % 3 != 0);
        p.setFilterEnabled(slot, slot % 4 != 3);
    }
    setParam(p, "in_gain", 4.5f);
    setParam(p, "out_gain", -12.25f);
    setParam(p, "mix", 72.3f);
    setParam(p, "morph", 0.6125f);
    setParam(p, "morph_source", 2.0f);
    setParam(p, "morph_rate_sync", 14.0f);
    setParam(p, "morph_rate_hz", 0.37f);
    setParam(p, "morph_direction", 1.0f);
    setParam(p, "morph_easing", 2.0f);
    p.apvts.state.setProperty("presetName", "Wide \"Air\" & <Glue>", nullptr);
}

bool write(const juce::File& folder, const char* name, const juce::MemoryBlock& block)
{
    return folder.getChildFile(name).replaceWithData(block.getData(), block.getSize());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: TindraFuzzCorpus <folder>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juceInit;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    folder.createDirectory();

    bool ok = true;
    juce::MemoryBlock block;
    {
        HFTindraAudioProcessor p;
        p.getStateInformation(block);
        ok &= write(folder, "state-default", block);
        p.savePresetData(block);
        ok &= write(folder, "preset-default", block);
    }
    {
        HFTindraAudioProcessor p;
        shapeEverything(p);
        learnMapping(p, 1, 7, "mix");
        learnMapping(p, 10, 74, "morph");
        learnMapping(p, 16, 127, "bypass");
        p.getStateInformation(block);
        ok &= write(folder, "state-shaped-mapped", block);
        p.savePresetData(block);
        ok &= write(folder, "preset-shaped", block);
    }
    {
        // The longest path an edit writes, a drawn one of 96 points.
        HFTindraAudioProcessor p;
        std::vector<tindra::FilterPoint> drawn;
        for (int k = 0; k < 96; ++k)
            drawn.push_back(
                {20.0f * std::pow(1000.0f, float(k) / 95.0f), 12.0f * std::sin(float(k) * 0.2f), 1.0f});
        p.setFilterPoints(0, drawn);
        learnMapping(p, 2, 1, "morph");
        p.getStateInformation(block);
        ok &= write(folder, "state-drawn-path", block);
    }
    return ok ? 0 : 1;
}
