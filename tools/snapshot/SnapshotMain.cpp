#include "editor/HFTindraAudioProcessorEditor.h"
#include "engine/HFTindraAudioProcessor.h"
#include "editor/ResourcesFolder.h"

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace
{
// A few blocks of a test signal, so that the morph position and the analyser hold what a playing host
// would leave in them: soft pink-ish noise under three tones, like a sparse mix. onFrame runs about every
// 33 ms of audio, as the curve display's spectrum timer would.
void runAudio(HFTindraAudioProcessor& processor, const std::function<void()>& onFrame)
{
    const double sampleRate = 48000.0;
    const int blockSize = 512;
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random(1);
    float pink[3] = {};
    long long n = 0;
    for (int block = 0; block < 64; ++block)
    {
        for (int i = 0; i < blockSize; ++i, ++n)
        {
            // Three one-pole stages of different corners give roughly -3 dB per octave.
            const float white = random.nextFloat() * 2.0f - 1.0f;
            pink[0] = 0.997f * pink[0] + 0.029f * white;
            pink[1] = 0.985f * pink[1] + 0.032f * white;
            pink[2] = 0.950f * pink[2] + 0.048f * white;
            const double t = double(n) / sampleRate;
            const float tones = 0.05f * float(std::sin(6.283185307179586 * 110.0 * t)) +
                                0.01f * float(std::sin(6.283185307179586 * 1760.0 * t)) +
                                0.003f * float(std::sin(6.283185307179586 * 7040.0 * t));
            const float sample = 0.15f * (pink[0] + pink[1] + pink[2] + 0.05f * white) + tones;
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample(ch, i, sample);
        }
        processor.processBlock(buffer, midi);
        if (block % 3 == 2)
            onFrame();
    }
}

// A fourth filter with a morph path as a free-hand stroke on the curve display leaves it: a bell that
// wanders up through the presence range.
void addDrawnPath(HFTindraAudioProcessor& processor)
{
    const int filter = processor.addFilterWithPoint({1800.0f, 4.0f, 1.4f});
    const std::vector<tindra::FilterPoint> stroke{
        {1800.0f, 4.0f, 1.4f}, {2300.0f, 7.5f, 1.4f}, {3100.0f, 9.0f, 1.4f}, {4200.0f, 7.0f, 1.4f},
        {5200.0f, 3.0f, 1.4f}, {6500.0f, 1.5f, 1.4f}, {8200.0f, 4.5f, 1.4f}, {9800.0f, 8.5f, 1.4f}};
    processor.setFilterPoints(filter, stroke);
}

// Opens the preset list as a click on it does (the combo box's own menu, ticked at the current preset,
// with its look-and-feel's options), but inside the window instead of in a window of its own on a
// desktop, so that a snapshot of the window shows it and no display is needed.
void openPresetList(HFTindraAudioProcessorEditor& window)
{
    auto& combo = window.presetBar.presetCombo;
    juce::Label* label = nullptr;
    for (auto* child : combo.getChildren())
        if (auto* l = dynamic_cast<juce::Label*>(child))
            label = l;
    if (label == nullptr)
        return;

    juce::PopupMenu list(*combo.getRootMenu());
    for (juce::PopupMenu::MenuItemIterator item(list, true); item.next();)
        item.getItem().isTicked = item.getItem().itemID == combo.getSelectedId();
    auto& look = combo.getLookAndFeel();
    list.setLookAndFeel(&look);
    list.showMenuAsync(look.getOptionsForComboBoxPopupMenu(combo, *label).withParentComponent(&window));
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(image, out);
}

// Renders the whole window into folder/name.png; whether the file was written.
bool snapshot(juce::Component& window, const juce::File& folder, const juce::String& name)
{
    const auto image = window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
    const auto file = folder.getChildFile(name + ".png");
    if (!writePng(image, file))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }
    std::cout << file.getFullPathName() << "\n";
    return true;
}

// The MIDI-learn overlay at the opening size in each state of a learn: waiting for a controller, waiting
// for a control, and controller 7 on channel 1 mapped to the mix knob. No message loop runs here, so the
// manager's timer tick and the window's posted steps are called in place. Returns the number of failures.
int snapshotMidiLearn(HFTindraAudioProcessor& processor, HFTindraAudioProcessorEditor& window,
                      const juce::File& folder)
{
    window.setSize(990, 660);
    const juce::String size = "-990x660";
    int failures = 0;

    window.startMidiLearn();
    failures += snapshot(window, folder, "midi-learn-waiting-for-midi" + size) ? 0 : 1;

    juce::AudioBuffer<float> buffer(2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, 100), 0);
    processor.processBlock(buffer, midi);
    processor.midiLearn.timerCallback();
    window.onMidiLearnStateChangedAsync();
    failures += snapshot(window, folder, "midi-learn-waiting-for-control" + size) ? 0 : 1;

    processor.midiLearn.assignPendingTo(
        window.getParameterIdAt(window.knobs[HFTindraAudioProcessorEditor::mixKnob].getBounds().getCentre()));
    window.onMidiLearnStateChangedAsync();
    failures += snapshot(window, folder, "midi-learn-mapped" + size) ? 0 : 1;
    return failures;
}
} // namespace

int main(int argc, char* argv[])
{
    const bool midiLearn = argc == 3 && juce::String(argv[2]) == "--midi-learn";
    if (argc != 2 && !midiLearn)
    {
        std::cerr << "usage: TindraSnapshot <output folder> [--midi-learn]\n";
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
    addDrawnPath(processor);
    processor.prepareToPlay(48000.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    auto* window = dynamic_cast<HFTindraAudioProcessorEditor*>(editor.get());
    if (window == nullptr)
    {
        std::cerr << "the processor made no Tindrascope editor\n";
        return 1;
    }
    std::cout << "pictures from " << findResourcesFolder().getFullPathName() << "\n";

    runAudio(processor, [window] { window->curveDisplay.timerCallback(); });

    // One refresh, so that the covers follow the morph source as they do 33 ms after opening.
    window->timerCallback();

    int failures = 0;
    for (const auto size :
         {juce::Point<int>(720, 480), juce::Point<int>(990, 660), juce::Point<int>(1800, 1200)})
    {
        window->setSize(size.x, size.y);
        if (!snapshot(*window, folder, "editor-" + juce::String(size.x) + "x" + juce::String(size.y)))
            ++failures;
    }

    if (midiLearn)
        failures += snapshotMidiLearn(processor, *window, folder);

    // The three sizes again, with a factory preset chosen and the preset list open. JUCE places a menu
    // within a display, so these pictures need one (xvfb-run gives one).
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cout << "no display: the pictures with the preset list open are left out\n";
        processor.editorBeingDeleted(editor.get());
        editor.reset();
        return failures == 0 ? 0 : 1;
    }
    window->presetBar.presetManager->loadPresetAt(174);
    window->presetBar.refreshPresetList();
    for (const auto size :
         {juce::Point<int>(720, 480), juce::Point<int>(990, 660), juce::Point<int>(1800, 1200)})
    {
        window->setSize(size.x, size.y);
        openPresetList(*window);
        if (!snapshot(*window, folder,
                      "editor-" + juce::String(size.x) + "x" + juce::String(size.y) + "-preset-list"))
            ++failures;
        juce::PopupMenu::dismissAllActiveMenus();
    }

    processor.editorBeingDeleted(editor.get());
    editor.reset();
    return failures == 0 ? 0 : 1;
}
