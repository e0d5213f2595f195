#include "editor/HFTindraAudioProcessorEditor.h"
#include "engine/HFTindraAudioProcessor.h"
#include "engine/PointLimits.h"

namespace
{
using Area = juce::Rectangle<float>;

constexpr const char* knobParameterIds[5] = {tindra::ParamIds::morph, tindra::ParamIds::morphRateHz,
                                             tindra::ParamIds::inGain, tindra::ParamIds::mix,
                                             tindra::ParamIds::outGain};
constexpr const char* knobStripNames[5] = {"Knob_Left", "Knob_Right", "Knob_IN", "Knob_MIX", "Knob_OUT"};

struct SelectorStripFile
{
    const char* fileName;
    int frames;
};
constexpr SelectorStripFile selectorStripFiles[5] = {{"Btn_Source_filmstrip.png", 3},
                                                     {"Btn_Direction_filmstrip.png", 3},
                                                     {"Btn_Easing_filmstrip.png", 3},
                                                     {"Btn_Filter_filmstrip.png", 7},
                                                     {"Btn_Rate_filmstrip.png", 20}};

// The twenty slot buttons share one row of the design.
constexpr float slotButtonX[20] = {440, 486, 532, 579,  625,  671,  718,  764,  810,  857,
                                   903, 949, 995, 1042, 1088, 1134, 1181, 1227, 1273, 1320};
constexpr float slotButtonWidth[20] = {40, 41, 41, 40, 41, 41, 40, 41, 41, 40,
                                       40, 41, 41, 40, 41, 41, 40, 41, 41, 40};
constexpr float slotButtonY = 872.0f, slotButtonHeight = 41.0f;

const Area ledRowArea{263.0f, 874.0f, 1274.0f, 28.0f};
const Area presetComboArea{659.0f, 149.0f, 479.0f, 41.0f};
const juce::Colour presetPanelColour{0xff101012u};

// The curve display takes 90 % of its framed area about the frame's centre; the fractions are kept.
Area curveDisplayArea()
{
    const float frameX = 451.0f, frameY = 228.0f, frameW = 900.0f, frameH = 581.0f;
    const float w = frameW * 0.9f, h = frameH * 0.9f;
    return {frameX + (frameW - w) * 0.5f, frameY + (frameH - h) * 0.5f, w, h};
}
} // namespace

HFTindraAudioProcessorEditor::HFTindraAudioProcessorEditor(HFTindraAudioProcessor& owner)
    : juce::AudioProcessorEditor(owner), processorRef(owner), presetBar(owner, owner.apvts),
      positionMeter(owner), curveDisplay(owner)
{
    loadPictures();

    // The point menu takes the display's look-and-feel: white, as every menu of the window.
    curveDisplay.setLookAndFeel(&selectorLookAndFeel);
    addAndMakeVisible(curveDisplay);
    curveDisplay.onFilterSelected = [this](int filterIndex) { onCurveFilterSelected(filterIndex); };

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i].strip = &knobStrips[i];
        addAndMakeVisible(knobs[i]);
        if (processorRef.apvts.getParameter(knobParameterIds[i]) != nullptr)
            knobAttachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
                processorRef.apvts, knobParameterIds[i], knobs[i]);
    }

    wireChoiceSelector(selectors[0], selectorStrips[0], tindra::ParamIds::morphSource,
                       makeMorphSourceNames());
    wireChoiceSelector(selectors[1], selectorStrips[1], tindra::ParamIds::morphDirection,
                       makeMorphDirectionNames());
    wireChoiceSelector(selectors[2], selectorStrips[2], tindra::ParamIds::morphEasing,
                       makeMorphEasingNames());
    wireChoiceSelector(selectors[4], selectorStrips[4], tindra::ParamIds::morphRateSync,
                       makeMorphSyncRateNames());

    // Item n is filter type n - 1; item 0 switches the selected filter off.
    juce::StringArray filterTypeItems{"None"};
    filterTypeItems.addArray(makeFilterTypeNames());
    selectors[3].setItems(&selectorStrips[3], std::move(filterTypeItems));
    selectors[3].getIndex = [this] { return getFilterTypeIndex(); };
    selectors[3].setIndex = [this](int index) { setFilterTypeIndex(index); };
    addAndMakeVisible(selectors[3]);

    for (auto& selector : selectors)
        selector.setLookAndFeel(&selectorLookAndFeel);

    for (size_t i = 0; i < slotButtons.size(); ++i)
    {
        slotButtons[i].strip = &slotStrips[i];
        // The slots light only through the editor's selection, never by their own clicks.
        slotButtons[i].setClickingTogglesState(false);
        slotButtons[i].onClick = [this, i] { onFilterSlotClicked(int(i)); };
        addAndMakeVisible(slotButtons[i]);
    }
    slotButtons[size_t(selectedFilter)].setToggleState(true, juce::dontSendNotification);

    analogToggle.onClick = [this] { onAnalogToggleClicked(); };
    addAndMakeVisible(analogToggle);

    // The Q and gain fields offer what the edits keep a point to.
    fields[0].minValue = tindra::PointLimits::minQ;
    fields[0].maxValue = tindra::PointLimits::maxQ;
    fields[0].formatValue = formatQ;
    fields[0].getValue = [this] { return getSelectedQ(); };
    fields[0].setValue = [this](float q) { setSelectedQ(q); };
    addAndMakeVisible(fields[0]);
    fields[1].minValue = tindra::PointLimits::minGainDb;
    fields[1].maxValue = tindra::PointLimits::maxGainDb;
    fields[1].formatValue = formatGainDb;
    fields[1].getValue = [this] { return getSelectedGain(); };
    fields[1].setValue = [this](float gainDb) { setSelectedGain(gainDb); };
    addAndMakeVisible(fields[1]);

    bindFieldToParameter(fields[2], tindra::ParamIds::inGain, formatOneDecimal);
    bindFieldToParameter(fields[4], tindra::ParamIds::outGain, formatOneDecimal);
    bindFieldToParameter(fields[3], tindra::ParamIds::mix, formatInteger);
    bindFieldToParameter(fields[6], tindra::ParamIds::morphRateHz, formatTwoDecimals);

    fields[5].drawBox = false;
    fields[5].minValue = 0.0f;
    fields[5].maxValue = 100.0f;
    fields[5].formatValue = formatMorphPercent;
    fields[5].getValue = [this] { return getMorphPercent(); };
    fields[5].setValue = [morph = processorRef.apvts.getParameter(tindra::ParamIds::morph)](float percent)
    { setMorphPercent(morph, percent); };
    addAndMakeVisible(fields[5]);

    bypassButton.strip = &bypassStrip;
    addAndMakeVisible(bypassButton);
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

    covers[1].ellipse = true;
    covers[3].ellipse = true;
    for (auto& cover : covers)
        addAndMakeVisible(cover);

    constrainer.setFixedAspectRatio(1.5);
    constrainer.setSizeLimits(720, 480, designWidth, designHeight);
    setConstrainer(&constrainer);
    setResizable(true, true);

    setSize(990, 660);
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
        {&curveDisplay, curveDisplayArea()},   {&knobs[0], {192, 538, 190, 172}},
        {&knobs[1], {1445, 373, 135, 121}},    {&knobs[2], {319, 1034, 242, 74}},
        {&knobs[3], {753, 1034, 240, 74}},     {&knobs[4], {1186, 1034, 240, 74}},
        {&selectors[0], {187, 306, 200, 32}},  {&selectors[1], {187, 382, 200, 32}},
        {&selectors[2], {187, 458, 200, 31}},  {&selectors[3], {764, 929, 272, 41}},
        {&selectors[4], {1413, 306, 200, 32}},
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
        {&fields[0], {1088, 929, 130, 41}},
        {&fields[1], {1224, 929, 130, 41}},
        {&fields[2], {580, 1045, 79, 35}},
        {&fields[3], {1014, 1045, 79, 35}},
        {&fields[4], {1448, 1045, 79, 35}},
        {&fields[5], {226, 737, 120, 33}},
        {&fields[6], {1452, 520, 117, 33}},
        {&covers[0], {1405, 276, 216, 66}},
        {&covers[1], {1448, 372, 130, 130}},
        {&covers[2], {1446, 515, 128, 68}},
        {&covers[3], {196, 549, 176, 176}},
        {&presetBar.previousButton, {603, 149, 56, 43}},
        {&presetBar.presetCombo, presetComboArea},
        {&presetBar.nextButton, {1138, 149, 56, 43}},
        {&presetBar.menuButton, {1470, 112, 80, 56}},
    };
    for (const auto& [component, area] : rest)
        component->setBounds(scaleFromDesign(area));

    presetBar.setLookAndFeelScale(float(getWidth()) / float(designWidth));

    if (midiLearnOverlay != nullptr)
        midiLearnOverlay->setBounds(getLocalBounds());
}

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
    g.fillRoundedRectangle(combo.reduced(2.0f), 0.22f * combo.getHeight());
}

void HFTindraAudioProcessorEditor::timerCallback()
{
    for (size_t i = 0; i < slotButtons.size(); ++i)
        slotButtons[i].setToggleState(int(i) == selectedFilter, juce::dontSendNotification);

    // The toggle follows presets, restored states and edits made elsewhere, without firing its click.
    if (const auto defs = std::atomic_load(&processorRef.filterDefs);
        defs != nullptr && selectedFilter >= 0 && selectedFilter < int(defs->size()))
        analogToggle.setToggleState((*defs)[size_t(selectedFilter)].analog, juce::dontSendNotification);

    analogToggle.repaint();
    for (auto& field : fields)
        field.repaint();

    const auto* sourceValue = processorRef.apvts.getRawParameterValue(tindra::ParamIds::morphSource);
    const int source = sourceValue != nullptr ? int(sourceValue->load()) : 0;

    covers[0].setVisible(source != 1);
    covers[1].setVisible(source != 2);
    covers[2].setVisible(source != 2);
    covers[3].setVisible(source != 0);
    // Only a hand-set morph position takes the mouse.
    knobs[0].setInterceptsMouseClicks(source == 0, source == 0);

    for (auto& selector : selectors)
        selector.repaint();
}
