#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Cover.h"
#include "editor/CurveDisplay.h"
#include "editor/FilmButton.h"
#include "editor/FilmKnob.h"
#include "editor/FilmPositionMeter.h"
#include "editor/FilmSelector.h"
#include "editor/FilmStrip.h"
#include "editor/GreenField.h"
#include "editor/GreenToggle.h"
#include "editor/MidiLearnOverlay.h"
#include "editor/PresetBar.h"
#include "editor/WhiteMenuLAF.h"
#include "engine/FilterDef.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>

class HFTindraAudioProcessor;

// The plug-in window: a fixed 1800 x 1200 design scaled to the window's size (720 x 480 up to
// 1800 x 1200, aspect 1.5). It holds a reference to the processor and owns every control, the film
// strips they draw from, the white menu look-and-feel of the selectors and the curve display, and the
// preset bar; it owns no engine object.
//
// Message thread only. What it shares with the audio thread it reads through atomics: the parameters'
// raw values and, through its controls, the current morph position.
class HFTindraAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    explicit HFTindraAudioProcessorEditor(HFTindraAudioProcessor& owner);
    ~HFTindraAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The 33 ms refresh: slot lights, the selected filter's analog flag, field and selector texts, and
    // the covers that follow the morph source.
    void timerCallback() override;

    // A rectangle of the 1800 x 1200 design in pixels at the current size; each edge value is rounded on
    // its own, so design neighbours may overlap or part by a pixel.
    juce::Rectangle<int> scaleFromDesign(juce::Rectangle<float> designArea) const;

    // Control bindings. Knobs and bypass go through the parameter state's attachments (host change
    // gestures); the morph selectors and the parameter fields set their parameters and notify the host
    // without a gesture; the filter controls edit the selected filter through the processor's filter edit
    // operations and touch no parameter.

    // Gives a selector its face, its items and the getter and setter of a choice parameter; a missing or
    // non-choice parameter leaves it showing item 0 and choosing nothing.
    void wireChoiceSelector(tindra::FilmSelector& selector, tindra::FilmStrip& strip,
                            const juce::String& parameterId, juce::StringArray items);
    // Binds a box-less field to a parameter, in the parameter's own unit and range.
    void bindFieldToParameter(tindra::GreenField& field, const char* parameterId,
                              std::function<juce::String(float)> formatter);

    static int getChoiceIndex(const juce::AudioParameterChoice* parameter);
    static void setChoiceIndex(juce::AudioParameterChoice* parameter, int index);
    static float getBoundParameterValue(const juce::RangedAudioParameter* parameter);
    static void setBoundParameterValue(juce::RangedAudioParameter* parameter, float value);

    // The type selector's item: 0 "None" while the selected filter is off, else its type + 1.
    int getFilterTypeIndex() const;
    void setFilterTypeIndex(int index);

    void onFilterSlotClicked(int filterIndex);
    void onCurveFilterSelected(int filterIndex);
    void onAnalogToggleClicked();

    // The selected filter's point at the morph position of the last audio block, or the default point.
    tindra::FilterPoint getSelectedPointDef() const;
    float getSelectedQ() const;
    void setSelectedQ(float q);
    float getSelectedGain() const;
    void setSelectedGain(float gainDb);

    // The morph field shows the position the audio used last, in percent, and sets the "morph" parameter.
    float getMorphPercent() const;
    static void setMorphPercent(juce::RangedAudioParameter* morphParameter, float percent);

    static juce::String formatQ(float value);
    static juce::String formatGainDb(float value);
    static juce::String formatOneDecimal(float value);
    static juce::String formatInteger(float value);
    static juce::String formatTwoDecimals(float value);
    static juce::String formatMorphPercent(float value);

    void onMidiLearnRequested();
    void onClearMidiMappingsRequested();

    // MIDI learn. startMidiLearn puts the manager into learn mode, covers the window with the overlay and
    // installs onMidiLearnStateChanged as the manager's one state listener. The listener only posts
    // onMidiLearnStateChangedAsync, which updates the overlay's buttons or, once the learn is idle,
    // removes the overlay; a posted step whose window has closed in the meantime does nothing.
    void startMidiLearn();
    void onMidiLearnStateChanged();
    void onMidiLearnStateChangedAsync();

    // The parameter id of the learnable control (a knob, a morph selector or the bypass button) whose
    // bounds hold this point of the window, empty for any other place. Covered and disabled controls are
    // learnable all the same.
    juce::String getParameterIdAt(juce::Point<int> position) const;
    juce::String parameterIdAtPoint(juce::Point<int> position) const;
    // A parameter's display name, empty for an unknown id.
    juce::String parameterNameForId(const juce::String& parameterId) const;

    static constexpr int designWidth = 1800;
    static constexpr int designHeight = 1200;

    // The window's parts, in construction order. Public so that tests and tools can reach the controls.
    HFTindraAudioProcessor& processorRef;
    PresetBar presetBar;
    // The selectors' and the curve display's, for their popup menus.
    tindra::WhiteMenuLAF selectorLookAndFeel;
    juce::ComponentBoundsConstrainer constrainer;
    juce::Image baseImage;
    juce::Image shadowImage;

    // The slots of the control arrays below. Each array of strips or attachments is indexed as the
    // controls it serves: knobStrips and knobAttachments as knobs, selectorStrips as selectors.
    enum KnobIndex : size_t
    {
        morphKnob,
        freeRateKnob,
        inputGainKnob,
        mixKnob,
        outputGainKnob,
        knobCount
    };
    enum SelectorIndex : size_t
    {
        morphSourceSelector,
        directionSelector,
        easingSelector,
        filterTypeSelector,
        syncedRateSelector,
        selectorCount
    };
    // The Q and gain fields show the selected filter; the others show parameters.
    enum FieldIndex : size_t
    {
        qField,
        gainField,
        inputGainField,
        mixField,
        outputGainField,
        morphField,
        freeRateField,
        fieldCount
    };
    // Each cover is named for the control it lies over.
    enum CoverIndex : size_t
    {
        syncedRateCover,
        freeRateKnobCover,
        freeRateFieldCover,
        morphKnobCover,
        coverCount
    };

    std::array<tindra::FilmStrip, knobCount> knobStrips;
    std::array<tindra::FilmStrip, selectorCount> selectorStrips;
    std::array<tindra::FilmStrip, 20> slotStrips;
    tindra::FilmStrip bypassStrip;
    tindra::FilmStrip positionStrip;
    tindra::FilmStrip ledStrip;

    std::array<tindra::FilmKnob, knobCount> knobs;
    std::array<tindra::FilmSelector, selectorCount> selectors;
    // Button i selects filter i (shown as filters 1 to 20).
    std::array<tindra::FilmButton, 20> slotButtons;
    tindra::FilmButton bypassButton;
    tindra::FilmPositionMeter positionMeter;
    tindra::CurveDisplay curveDisplay;
    tindra::GreenToggle analogToggle;
    std::array<tindra::GreenField, fieldCount> fields;
    std::array<tindra::Cover, coverCount> covers;

    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, knobCount>
        knobAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;

    // The filter that the type selector, the analog toggle and the Q and gain fields work on; every new
    // window starts at filter 1.
    int selectedFilter = 0;

    // The open MIDI-learn overlay, if any; it covers the whole window.
    std::unique_ptr<MidiLearnOverlay> midiLearnOverlay;

private:
    void loadPictures();
    void selectFilter(int filterIndex);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HFTindraAudioProcessorEditor)
};
