/*
 * Connects the editor's controls to the processor: selectors and fields get getter and setter
 * lambdas over the processor's parameters, while the filter-type, Q, gain and analog controls act
 * on the selected filter through the processor's own edit operations. Values pass through their
 * range's snapToLegalValue before being converted to or from the normalised 0 to 1 form the host
 * sees. The selected filter is kept in step across the curve display, the slot buttons and the
 * type selector.
 */
#include "editor/HFTindraAudioProcessorEditor.h"
#include "engine/HFTindraAudioProcessor.h"

void HFTindraAudioProcessorEditor::wireChoiceSelector(tindra::FilmSelector& selector,
                                                      tindra::FilmStrip& strip,
                                                      const juce::String& parameterId,
                                                      juce::StringArray items)
{
    selector.strip = &strip;
    selector.items = std::move(items);

    // The cast gives null for an unknown ID or a non-choice parameter; the lambdas capture that
    // null, so the selector then reads index 0 and its writes are ignored.
    auto* parameter = dynamic_cast<juce::AudioParameterChoice*>(processorRef.apvts.getParameter(parameterId));
    selector.getIndex = [parameter] { return getChoiceIndex(parameter); };
    selector.setIndex = [parameter](int index) { setChoiceIndex(parameter, index); };
    addAndMakeVisible(selector);
}

void HFTindraAudioProcessorEditor::bindFieldToParameter(tindra::GreenField& field, const char* parameterId,
                                                        std::function<juce::String(float)> formatter)
{
    auto* parameter = processorRef.apvts.getParameter(parameterId);
    // With an unknown ID the field keeps its previous range and callbacks, but is still shown with
    // the new formatter.
    if (parameter != nullptr)
    {
        const auto& range = parameter->getNormalisableRange();
        field.minValue = range.start;
        field.maxValue = range.end;
        field.getValue = [parameter] { return getBoundParameterValue(parameter); };
        field.setValue = [parameter](float value) { setBoundParameterValue(parameter, value); };
    }
    field.drawBox = false;
    field.formatValue = std::move(formatter);
    addAndMakeVisible(field);
}

int HFTindraAudioProcessorEditor::getChoiceIndex(const juce::AudioParameterChoice* parameter)
{
    return parameter != nullptr ? parameter->getIndex() : 0;
}

// No change gesture: a choice is one step, and hosts record it as a single value change.
void HFTindraAudioProcessorEditor::setChoiceIndex(juce::AudioParameterChoice* parameter, int index)
{
    if (parameter == nullptr)
        return;
    const auto& range = parameter->getNormalisableRange();
    // Snapping keeps an out-of-range index inside the list: an index of 7 on a four-item choice
    // becomes 3 before it is normalised.
    parameter->setValueNotifyingHost(range.convertTo0to1(range.snapToLegalValue(float(index))));
}

float HFTindraAudioProcessorEditor::getBoundParameterValue(const juce::RangedAudioParameter* parameter)
{
    const auto& range = parameter->getNormalisableRange();
    // The stored value is clamped to 0 to 1 first, so whatever the host wrote, the result lies
    // within the field's minValue and maxValue.
    return range.snapToLegalValue(range.convertFrom0to1(juce::jlimit(0.0f, 1.0f, parameter->getValue())));
}

void HFTindraAudioProcessorEditor::setBoundParameterValue(juce::RangedAudioParameter* parameter, float value)
{
    const auto& range = parameter->getNormalisableRange();
    parameter->setValueNotifyingHost(range.convertTo0to1(range.snapToLegalValue(value)));
}

int HFTindraAudioProcessorEditor::getFilterTypeIndex() const
{
    const auto defs = std::atomic_load(&processorRef.filterDefs);
    // A missing snapshot or a selection outside the list reads as 0, the same as a filter that is
    // off.
    if (defs == nullptr || selectedFilter < 0 || selectedFilter >= int(defs->size()))
        return 0;
    const auto& filter = (*defs)[size_t(selectedFilter)];
    // Item 0 is "None", so a filter that is on shows its type shifted by one: type 0 is item 1.
    return filter.on ? filter.type + 1 : 0;
}

// "None" switches the filter off and leaves its type for when it comes back on.
void HFTindraAudioProcessorEditor::setFilterTypeIndex(int index)
{
    if (index <= 0)
    {
        processorRef.setFilterEnabled(selectedFilter, false);
        return;
    }
    // Type first, then enable: choosing item 3 sets type 2 and switches the filter on.
    processorRef.setFilterType(selectedFilter, index - 1);
    processorRef.setFilterEnabled(selectedFilter, true);
}

void HFTindraAudioProcessorEditor::selectFilter(int filterIndex)
{
    selectedFilter = filterIndex;
    // Only the selected filter's button stays down; dontSendNotification keeps these changes from
    // running the buttons' click handlers again.
    for (size_t i = 0; i < slotButtons.size(); ++i)
        slotButtons[i].setToggleState(int(i) == filterIndex, juce::dontSendNotification);
    // Repainted so the type selector shows the newly selected filter's type.
    selectors[filterTypeSelector].repaint();
}

void HFTindraAudioProcessorEditor::onFilterSlotClicked(int filterIndex)
{
    // A slot click comes from outside the display, so its highlight must be set here;
    // onCurveFilterSelected skips this step.
    curveDisplay.selectedFilter = filterIndex;
    selectFilter(filterIndex);
}

// The curve display has already set its own selection before it calls.
void HFTindraAudioProcessorEditor::onCurveFilterSelected(int filterIndex)
{
    selectFilter(filterIndex);
}

void HFTindraAudioProcessorEditor::onAnalogToggleClicked()
{
    processorRef.setFilterAnalog(selectedFilter, analogToggle.getToggleState());
}

tindra::FilterPoint HFTindraAudioProcessorEditor::getSelectedPointDef() const
{
    // The point at the current morph position, so the Q and gain fields follow the morph rather
    // than the first point.
    return processorRef.getFilterPointAtMorph(selectedFilter);
}

float HFTindraAudioProcessorEditor::getSelectedQ() const
{
    return getSelectedPointDef().q;
}

// The whole path is scaled, so the Q at the current morph position becomes the request.
void HFTindraAudioProcessorEditor::setSelectedQ(float q)
{
    processorRef.setFilterQ(selectedFilter, q);
}

float HFTindraAudioProcessorEditor::getSelectedGain() const
{
    return getSelectedPointDef().gain;
}

// The whole path is shifted, so the gain at the current morph position becomes the request.
void HFTindraAudioProcessorEditor::setSelectedGain(float gainDb)
{
    processorRef.setFilterGain(selectedFilter, gainDb);
}

float HFTindraAudioProcessorEditor::getMorphPercent() const
{
    // The stored position runs from 0 to 1 and is shown as a percentage: 0.25 reads as 25.
    return processorRef.currentMorphPosition.load() * 100.0f;
}

void HFTindraAudioProcessorEditor::setMorphPercent(juce::RangedAudioParameter* morphParameter, float percent)
{
    if (morphParameter == nullptr)
        return;
    const auto& range = morphParameter->getNormalisableRange();
    // The percentage goes back to the stored scale before snapping, so 50 % writes 0.5.
    morphParameter->setValueNotifyingHost(range.convertTo0to1(range.snapToLegalValue(percent / 100.0f)));
}

juce::String HFTindraAudioProcessorEditor::formatQ(float value)
{
    // Two decimals: a Q of 0.707 reads "0.71 Q".
    return juce::String(value, 2) + " Q";
}

juce::String HFTindraAudioProcessorEditor::formatGainDb(float value)
{
    return juce::String(value, 1) + " dB";
}

juce::String HFTindraAudioProcessorEditor::formatOneDecimal(float value)
{
    return juce::String(value, 1);
}

juce::String HFTindraAudioProcessorEditor::formatInteger(float value)
{
    return juce::String(juce::roundToInt(value));
}

juce::String HFTindraAudioProcessorEditor::formatTwoDecimals(float value)
{
    return juce::String(value, 2);
}

juce::String HFTindraAudioProcessorEditor::formatMorphPercent(float value)
{
    return juce::String(juce::roundToInt(value)) + "%";
}

// The preset bar's "MIDI Learn..." entry.
void HFTindraAudioProcessorEditor::onMidiLearnRequested()
{
    startMidiLearn();
}

// The preset bar's "Clear All MIDI Mappings" entry.
void HFTindraAudioProcessorEditor::onClearMidiMappingsRequested()
{
    processorRef.midiLearn.clearAllMappings();
}
