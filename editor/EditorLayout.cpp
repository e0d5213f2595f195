/*
 * Builds and lays out the plugin window. The constructor loads the film strips and gives the
 * knobs, selectors, slot buttons, fields, bypass button and preset bar their strips and bindings,
 * either parameter attachments or the editor's own getters and setters, then fixes the window's
 * aspect ratio at 1.5. Every position is a design coordinate turned into pixels by
 * scaleFromDesign, in resized for the child bounds and in paint for the background, LED row and
 * preset panel. A 33 ms timer then pulls the state the controls don't follow on their own: the lit
 * slot, the analog toggle, the covers over inactive rate and morph controls, and repaints.
 */
#include "editor/HFTindraAudioProcessorEditor.h"
#include "engine/HFTindraAudioProcessor.h"
#include "engine/PointLimits.h"

#include <iterator>

namespace
{
using Editor = HFTindraAudioProcessorEditor;
using Area = juce::Rectangle<float>;

// In knob order.
constexpr const char* knobParameterIds[] = {tindra::ParamIds::morph, tindra::ParamIds::morphRateHz,
                                            tindra::ParamIds::inGain, tindra::ParamIds::mix,
                                            tindra::ParamIds::outGain};
// In loadPictures each name gets "_filmstrip" appended and is loaded as a four-picture strip, one
// picture per quarter; the order matches knobParameterIds.
constexpr const char* knobStripNames[] = {"Knob_Left", "Knob_Right", "Knob_IN", "Knob_MIX", "Knob_OUT"};
// The constructor and loadPictures index these arrays by knob number, so both must hold exactly
// knobCount entries.
static_assert(std::size(knobParameterIds) == Editor::knobCount &&
              std::size(knobStripNames) == Editor::knobCount);

// A single-picture selector strip: the file, and how many equal columns it is cut into.
struct SelectorStripFile
{
    const char* fileName;
    int frames;
};
// In selector order.
constexpr SelectorStripFile selectorStripFiles[] = {{"Btn_Source_filmstrip.png", 3},
                                                    {"Btn_Direction_filmstrip.png", 3},
                                                    {"Btn_Easing_filmstrip.png", 3},
                                                    {"Btn_Filter_filmstrip.png", 7},
                                                    {"Btn_Rate_filmstrip.png", 20}};
// loadPictures indexes this table by selector number, so its length has to equal selectorCount.
static_assert(std::size(selectorStripFiles) == Editor::selectorCount);

// The twenty slot buttons share one row of the design.
constexpr float slotButtonX[20] = {440, 486, 532, 579,  625,  671,  718,  764,  810,  857,
                                   903, 949, 995, 1042, 1088, 1134, 1181, 1227, 1273, 1320};
// Read together with slotButtonX: slot 0 spans design x 440 to 480 and slot 1 spans 486 to 527,
// leaving a gap of five or six units between slots.
constexpr float slotButtonWidth[20] = {40, 41, 41, 40, 41, 41, 40, 41, 41, 40,
                                       40, 41, 41, 40, 41, 41, 40, 41, 41, 40};
constexpr float slotButtonY = 872.0f, slotButtonHeight = 41.0f;

// paint stretches frame 1 of the LED strip over this whole row.
const Area ledRowArea{263.0f, 874.0f, 1274.0f, 28.0f};
// Shared by resized and paint, so the combo box and the panel painted behind it stay on the same
// rectangle.
const Area presetComboArea{659.0f, 149.0f, 479.0f, 41.0f};
const juce::Colour presetPanelColour{0xff101012u};

// A field whose value the editor itself reads and writes, with its range and its text.
void wireField(tindra::GreenField& field, float minValue, float maxValue,
               std::function<juce::String(float)> format, std::function<float()> get,
               std::function<void(float)> set)
{
    field.minValue = minValue;
    field.maxValue = maxValue;
    field.formatValue = std::move(format);
    field.getValue = std::move(get);
    field.setValue = std::move(set);
}

// The curve display takes 90 % of its framed area about the frame's centre; the fractions are kept.
Area curveDisplayArea()
{
    // Worked: w = 810 and h = 522.9, so the display sits at x 451 + 45 = 496 and y 228 + 29.05 =
    // 257.05.
    const float frameX = 451.0f, frameY = 228.0f, frameW = 900.0f, frameH = 581.0f;
    const float w = frameW * 0.9f, h = frameH * 0.9f;
    return {frameX + (frameW - w) * 0.5f, frameY + (frameH - h) * 0.5f, w, h};
}
} // namespace

HFTindraAudioProcessorEditor::HFTindraAudioProcessorEditor(HFTindraAudioProcessor& owner)
    : juce::AudioProcessorEditor(owner), processorRef(owner), presetBar(owner, owner.apvts),
      positionMeter(owner), curveDisplay(owner)
{
    // Every control below draws from these strip members through plain pointers, so the strips are
    // filled first.
    loadPictures();

    // The point menu takes the display's look-and-feel: white, as every menu of the window.
    curveDisplay.setLookAndFeel(&selectorLookAndFeel);
    addAndMakeVisible(curveDisplay);
    curveDisplay.onFilterSelected = [this](int filterIndex) { onCurveFilterSelected(filterIndex); };

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i].strip = &knobStrips[i];
        addAndMakeVisible(knobs[i]);
        // An attachment is made only for a parameter present in the tree; a knob whose id is
        // absent stays unattached.
        if (processorRef.apvts.getParameter(knobParameterIds[i]) != nullptr)
            knobAttachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
                processorRef.apvts, knobParameterIds[i], knobs[i]);
    }

    wireChoiceSelector(selectors[morphSourceSelector], selectorStrips[morphSourceSelector],
                       tindra::ParamIds::morphSource, makeMorphSourceNames());
    wireChoiceSelector(selectors[directionSelector], selectorStrips[directionSelector],
                       tindra::ParamIds::morphDirection, makeMorphDirectionNames());
    wireChoiceSelector(selectors[easingSelector], selectorStrips[easingSelector],
                       tindra::ParamIds::morphEasing, makeMorphEasingNames());
    wireChoiceSelector(selectors[syncedRateSelector], selectorStrips[syncedRateSelector],
                       tindra::ParamIds::morphRateSync, makeMorphSyncRateNames());

    // Item n is filter type n - 1; item 0 switches the selected filter off.
    juce::StringArray filterTypeItems{"None"};
    filterTypeItems.addArray(makeFilterTypeNames());
    auto& filterType = selectors[filterTypeSelector];
    filterType.setItems(&selectorStrips[filterTypeSelector], std::move(filterTypeItems));
    // This selector is not bound through wireChoiceSelector: its index is read from and written to
    // the editor's own filter-type getter and setter.
    filterType.getIndex = [this] { return getFilterTypeIndex(); };
    filterType.setIndex = [this](int index) { setFilterTypeIndex(index); };
    addAndMakeVisible(filterType);

    // FilmSelector passes its own look-and-feel to its popup menu, so this one setting styles both
    // the selector faces and their menus.
    for (auto& selector : selectors)
        selector.setLookAndFeel(&selectorLookAndFeel);

    for (size_t i = 0; i < slotButtons.size(); ++i)
    {
        slotButtons[i].strip = &slotStrips[i];
        // The slots light only through the editor's selection, never by their own clicks.
        slotButtons[i].setClickingTogglesState(false);
        // i is captured by value so that each button reports its own slot number.
        slotButtons[i].onClick = [this, i] { onFilterSlotClicked(int(i)); };
        addAndMakeVisible(slotButtons[i]);
    }
    // Lights the starting slot at once; after that, timerCallback keeps lit only the slot equal to
    // selectedFilter.
    slotButtons[size_t(selectedFilter)].setToggleState(true, juce::dontSendNotification);

    analogToggle.onClick = [this] { onAnalogToggleClicked(); };
    addAndMakeVisible(analogToggle);

    // The Q and gain fields offer what the edits keep a point to.
    wireField(
        fields[qField], tindra::PointLimits::minQ, tindra::PointLimits::maxQ, formatQ,
        [this] { return getSelectedQ(); }, [this](float q) { setSelectedQ(q); });
    addAndMakeVisible(fields[qField]);
    wireField(
        fields[gainField], tindra::PointLimits::minGainDb, tindra::PointLimits::maxGainDb, formatGainDb,
        [this] { return getSelectedGain(); }, [this](float gainDb) { setSelectedGain(gainDb); });
    addAndMakeVisible(fields[gainField]);

    bindFieldToParameter(fields[inputGainField], tindra::ParamIds::inGain, formatOneDecimal);
    bindFieldToParameter(fields[outputGainField], tindra::ParamIds::outGain, formatOneDecimal);
    bindFieldToParameter(fields[mixField], tindra::ParamIds::mix, formatInteger);
    bindFieldToParameter(fields[freeRateField], tindra::ParamIds::morphRateHz, formatTwoDecimals);

    // The morph field is drawn without its dark box.
    fields[morphField].drawBox = false;
    // The setter captures the morph parameter pointer once, here, instead of looking it up on each
    // edit; the field's range is 0 to 100 percent.
    wireField(
        fields[morphField], 0.0f, 100.0f, formatMorphPercent, [this] { return getMorphPercent(); },
        [morph = processorRef.apvts.getParameter(tindra::ParamIds::morph)](float percent)
        { setMorphPercent(morph, percent); });
    addAndMakeVisible(fields[morphField]);

    bypassButton.strip = &bypassStrip;
    addAndMakeVisible(bypassButton);
    // The attachment keeps the bypass button and its parameter in step in both directions, so the
    // button needs no onClick of its own.
    bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(
        processorRef.apvts, tindra::ParamIds::bypass, bypassButton);

    positionMeter.strip = &positionStrip;
    addAndMakeVisible(positionMeter);

    addAndMakeVisible(presetBar.previousButton);
    addAndMakeVisible(presetBar.presetCombo);
    addAndMakeVisible(presetBar.nextButton);
    addAndMakeVisible(presetBar.menuButton);
    presetBar.onMidiLearn = [this] { onMidiLearnRequested(); };
    presetBar.onClearMidiMappings = [this] { onClearMidiMappingsRequested(); };

    // The covers over the round knobs are round.
    covers[freeRateKnobCover].ellipse = true;
    covers[morphKnobCover].ellipse = true;
    for (auto& cover : covers)
        addAndMakeVisible(cover);

    // The ratio 1.5 matches both the minimum size, 720 × 480, and the opening size, 990 × 660, so
    // the constrainer does not bend either of them.
    constrainer.setFixedAspectRatio(1.5);
    constrainer.setSizeLimits(720, 480, designWidth, designHeight);
    setConstrainer(&constrainer);
    setResizable(true, true);

    setSize(990, 660);
    // A 33 ms period gives about 30 refreshes a second for the state polled in timerCallback.
    startTimer(33);
}

HFTindraAudioProcessorEditor::~HFTindraAudioProcessorEditor()
{
    // First of all, so that the MIDI-learn manager, which outlives this window, makes no further call
    // into it.
    processorRef.midiLearn.onStateChange = nullptr;

    // The selectors and the curve display must not point at their look-and-feel member when it goes, nor
    // the base at the constrainer member.
    for (auto& selector : selectors)
        selector.setLookAndFeel(nullptr);
    curveDisplay.setLookAndFeel(nullptr);
    setConstrainer(nullptr);
    midiLearnOverlay.reset();
}

// A missing file gives an invalid image; paint and FilmStrip::drawFrame check for this, so a
// missing picture draws nothing.
void HFTindraAudioProcessorEditor::loadPictures()
{
    using tindra::FilmStrip;

    baseImage = FilmStrip::loadImage("base_model.png");
    shadowImage = FilmStrip::loadImage("shadow.png");

    for (size_t i = 0; i < knobStrips.size(); ++i)
        knobStrips[i].loadQuarters(juce::String(knobStripNames[i]) + "_filmstrip");

    for (size_t i = 0; i < selectorStrips.size(); ++i)
        selectorStrips[i].load(selectorStripFiles[i].fileName, selectorStripFiles[i].frames);

    for (size_t i = 0; i < slotStrips.size(); ++i)
        slotStrips[i].load("Btn_" + juce::String(int(i) + 1) + "_filmstrip.png", 2);

    bypassStrip.load("Btn_Bypass_filmstrip.png", 2);
    ledStrip.load("LED_filmstrip.png", 2);
    positionStrip.loadQuarters("LED_Position_filmstrip");
}

// x and width use the horizontal scale and y and height the vertical one, and each value is
// rounded on its own; at half the design size, the morph knob's {192, 538, 190, 172} becomes {96,
// 269, 95, 86}.
juce::Rectangle<int> HFTindraAudioProcessorEditor::scaleFromDesign(juce::Rectangle<float> designArea) const
{
    const float sx = float(getWidth()) / float(designWidth);
    const float sy = float(getHeight()) / float(designHeight);
    return {juce::roundToInt(designArea.getX() * sx), juce::roundToInt(designArea.getY() * sy),
            juce::roundToInt(designArea.getWidth() * sx), juce::roundToInt(designArea.getHeight() * sy)};
}

void HFTindraAudioProcessorEditor::resized()
{
    const std::pair<juce::Component*, Area> layout[] = {
        {&curveDisplay, curveDisplayArea()},
        {&knobs[morphKnob], {192, 538, 190, 172}},
        {&knobs[freeRateKnob], {1445, 373, 135, 121}},
        {&knobs[inputGainKnob], {319, 1034, 242, 74}},
        {&knobs[mixKnob], {753, 1034, 240, 74}},
        {&knobs[outputGainKnob], {1186, 1034, 240, 74}},
        {&selectors[morphSourceSelector], {187, 306, 200, 32}},
        {&selectors[directionSelector], {187, 382, 200, 32}},
        {&selectors[easingSelector], {187, 458, 200, 31}},
        {&selectors[filterTypeSelector], {764, 929, 272, 41}},
        {&selectors[syncedRateSelector], {1413, 306, 200, 32}},
    };
    for (const auto& [component, area] : layout)
        component->setBounds(scaleFromDesign(area));

    for (size_t i = 0; i < slotButtons.size(); ++i)
        slotButtons[i].setBounds(
            scaleFromDesign({slotButtonX[i], slotButtonY, slotButtonWidth[i], slotButtonHeight}));

    const std::pair<juce::Component*, Area> rest[] = {
        {&bypassButton, {1445, 770, 41, 27}},
        {&positionMeter, {1504, 623, 17, 110}},
        {&analogToggle, {450, 929, 158, 41}},
        {&fields[qField], {1088, 929, 130, 41}},
        {&fields[gainField], {1224, 929, 130, 41}},
        {&fields[inputGainField], {580, 1045, 79, 35}},
        {&fields[mixField], {1014, 1045, 79, 35}},
        {&fields[outputGainField], {1448, 1045, 79, 35}},
        {&fields[morphField], {226, 737, 120, 33}},
        {&fields[freeRateField], {1452, 520, 117, 33}},
        {&covers[syncedRateCover], {1405, 276, 216, 66}},
        {&covers[freeRateKnobCover], {1448, 372, 130, 130}},
        {&covers[freeRateFieldCover], {1446, 515, 128, 68}},
        {&covers[morphKnobCover], {196, 549, 176, 176}},
        {&presetBar.previousButton, {603, 149, 56, 43}},
        {&presetBar.presetCombo, presetComboArea},
        {&presetBar.nextButton, {1138, 149, 56, 43}},
        {&presetBar.menuButton, {1470, 112, 80, 56}},
    };
    for (const auto& [component, area] : rest)
        component->setBounds(scaleFromDesign(area));

    // The preset bar's look-and-feel follows the horizontal scale alone.
    presetBar.setLookAndFeelScale(float(getWidth()) / float(designWidth));

    // When present, the MIDI-learn overlay covers the whole window, so its bounds have to follow
    // each resize.
    if (midiLearnOverlay != nullptr)
        midiLearnOverlay->setBounds(getLocalBounds());
}

// Layers go in this order: black fill, base picture, LED row, shadow picture, then the preset
// panel, so the shadow falls over the LEDs.
void HFTindraAudioProcessorEditor::paint(juce::Graphics& g)
{
    const float sx = float(getWidth()) / float(designWidth);
    const float sy = float(getHeight()) / float(designHeight);

    g.fillAll(juce::Colour(0xff000000u));

    if (baseImage.isValid())
        g.drawImageTransformed(baseImage, juce::AffineTransform::scale(sx, sy));

    ledStrip.drawFrame(g, 1, scaleFromDesign(ledRowArea).toFloat());

    if (shadowImage.isValid())
        g.drawImageTransformed(shadowImage, juce::AffineTransform::scale(sx, sy));

    // The preset combo box draws only its text; this panel is its background.
    const auto combo = scaleFromDesign(presetComboArea).toFloat();
    g.setColour(presetPanelColour);
    // The panel is inset by 2 pixels and its corner radius is 22 % of the combo's height; at a
    // height of 41 the radius is about 9.
    g.fillRoundedRectangle(combo.reduced(2.0f), 0.22f * combo.getHeight());
}

void HFTindraAudioProcessorEditor::timerCallback()
{
    // Sets the lit slot again on every tick, because slot clicks never toggle the buttons
    // themselves.
    for (size_t i = 0; i < slotButtons.size(); ++i)
        slotButtons[i].setToggleState(int(i) == selectedFilter, juce::dontSendNotification);

    // The toggle follows presets, restored states and edits made elsewhere, without firing its click.
    if (const auto defs = std::atomic_load(&processorRef.filterDefs);
        defs != nullptr && selectedFilter >= 0 && selectedFilter < int(defs->size()))
        analogToggle.setToggleState((*defs)[size_t(selectedFilter)].analog, juce::dontSendNotification);

    analogToggle.repaint();
    for (auto& field : fields)
        field.repaint();

    using tindra::MorphSource;
    const auto* sourceValue = processorRef.apvts.getRawParameterValue(tindra::ParamIds::morphSource);
    // If the parameter is missing, the source counts as value 0.
    const auto source = MorphSource(sourceValue != nullptr ? int(sourceValue->load()) : 0);

    // Each rate control is free only under its own source.
    covers[syncedRateCover].setVisible(source != MorphSource::autoSync);
    covers[freeRateKnobCover].setVisible(source != MorphSource::autoFree);
    covers[freeRateFieldCover].setVisible(source != MorphSource::autoFree);
    covers[morphKnobCover].setVisible(source != MorphSource::manual);
    // Only a hand-set morph position takes the mouse.
    const bool manual = source == MorphSource::manual;
    // Passing the flag twice blocks clicks on the knob and on any of its children alike, so
    // outside manual mode a drag does nothing.
    knobs[morphKnob].setInterceptsMouseClicks(manual, manual);

    // Selectors read their index through getIndex only when they paint, so this repaint is what
    // makes them follow parameter changes.
    for (auto& selector : selectors)
        selector.repaint();
}
