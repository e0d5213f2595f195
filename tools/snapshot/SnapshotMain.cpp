#include "editor/HFTindraAudioProcessorEditor.h"
#include "engine/HFTindraAudioProcessor.h"
#include "editor/ResourcesFolder.h"

#include <iostream>
#include <memory>

namespace
{
// A few blocks of quiet noise, so that the morph position and the analyser hold what a playing host
// would leave in them.
void runAudio(HFTindraAudioProcessor& processor)
{
    const double sampleRate = 48000.0;
    const int blockSize = 512;
    processor.prepareToPlay(sampleRate, blockSize);

    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random(1);
    for (int block = 0; block < 64; ++block)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample(ch, i, 0.1f * (random.nextFloat() * 2.0f - 1.0f));
        processor.processBlock(buffer, midi);
    }
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(image, out);
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: TindraSnapshot <output folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    const auto folder =
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1]));
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    HFTindraAudioProcessor processor;
    runAudio(processor);

    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    auto* window = dynamic_cast<HFTindraAudioProcessorEditor*>(editor.get());
    if (window == nullptr)
    {
        std::cerr << "the processor made no Tindrascope editor\n";
        return 1;
    }
    std::cout << "pictures from " << findResourcesFolder().getFullPathName() << "\n";

    // One refresh, so that the covers follow the morph source as they do 33 ms after opening.
    window->timerCallback();

    int failures = 0;
    for (const auto size :
         {juce::Point<int>(720, 480), juce::Point<int>(990, 660), juce::Point<int>(1800, 1200)})
    {
        window->setSize(size.x, size.y);
        const auto image = window->createComponentSnapshot(window->getLocalBounds(), true, 1.0f);
        const auto file =
            folder.getChildFile("editor-" + juce::String(size.x) + "x" + juce::String(size.y) + ".png");
        if (writePng(image, file))
            std::cout << file.getFullPathName() << "\n";
        else
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            ++failures;
        }
    }

    processor.editorBeingDeleted(editor.get());
    editor.reset();
    return failures == 0 ? 0 : 1;
}
