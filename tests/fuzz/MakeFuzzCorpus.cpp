// Writes the state fuzzer's seeds: real saved states and presets of processors set up as users set them
// up. Run it from the repository root with the corpus folder as its argument:
//     build/tests/fuzz/TindraFuzzCorpus tests/fuzz/corpus
#include "tests/StateTestHelpers.h"

#include <cmath>
#include <iostream>

using namespace tindra::test;

namespace
{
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
