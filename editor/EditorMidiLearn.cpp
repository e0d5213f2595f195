#include "editor/HFTindraAudioProcessorEditor.h"
#include "engine/HFTindraAudioProcessor.h"

void HFTindraAudioProcessorEditor::startMidiLearn()
{
    auto& manager = processorRef.midiLearn;
    manager.startLearn();

    midiLearnOverlay = std::make_unique<MidiLearnOverlay>(
        manager, [this](juce::Point<int> position) { return parameterIdAtPoint(position); },
        [this](const juce::String& parameterId) { return parameterNameForId(parameterId); });
    midiLearnOverlay->font = juce::Font(juce::jmax(14.0f, 0.018f * float(getWidth())));
    midiLearnOverlay->repaint();

    addAndMakeVisible(*midiLearnOverlay);
    midiLearnOverlay->setBounds(getLocalBounds());
    midiLearnOverlay->toFront(true);

    manager.onStateChange = [this] { onMidiLearnStateChanged(); };
}

// Called by the manager inside the change (from its timer or from the overlay's own buttons), so the
// window work waits for a message of its own. The message holds the window weakly: the window may close
// before it arrives, and the step then finds nothing to work on.
void HFTindraAudioProcessorEditor::onMidiLearnStateChanged()
{
    juce::MessageManager::callAsync(
        [window = juce::Component::SafePointer<HFTindraAudioProcessorEditor>(this)]
        {
            if (window != nullptr)
                window->onMidiLearnStateChangedAsync();
        });
}

// Acts on the state as it is when the step runs, not as it was when the step was posted.
void HFTindraAudioProcessorEditor::onMidiLearnStateChangedAsync()
{
    if (midiLearnOverlay == nullptr)
        return;

    if (processorRef.midiLearn.messageState != MidiLearnManager::State::idle)
        midiLearnOverlay->updateButtons();
    else
        midiLearnOverlay.reset();
}

juce::String HFTindraAudioProcessorEditor::getParameterIdAt(juce::Point<int> position) const
{
    using namespace tindra::ParamIds;
    const std::pair<const juce::Component*, const char*> learnable[] = {
        {&knobs[morphKnob], morph},
        {&knobs[freeRateKnob], morphRateHz},
        {&knobs[inputGainKnob], inGain},
        {&knobs[mixKnob], mix},
        {&knobs[outputGainKnob], outGain},
        {&selectors[morphSourceSelector], morphSource},
        {&selectors[directionSelector], morphDirection},
        {&selectors[easingSelector], morphEasing},
        {&selectors[syncedRateSelector], morphRateSync},
        {&bypassButton, bypass},
    };
    for (const auto& [control, parameterId] : learnable)
        if (control->getBounds().contains(position))
            return parameterId;
    return {};
}

juce::String HFTindraAudioProcessorEditor::parameterIdAtPoint(juce::Point<int> position) const
{
    return getParameterIdAt(position);
}

juce::String HFTindraAudioProcessorEditor::parameterNameForId(const juce::String& parameterId) const
{
    if (const auto* parameter = processorRef.apvts.getParameter(parameterId))
        return parameter->getName(256);
    return {};
}
