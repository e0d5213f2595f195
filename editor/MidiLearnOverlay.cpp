#include "editor/MidiLearnOverlay.h"

namespace
{
using State = MidiLearnManager::State;

const juce::Colour panelColour{0xff1c1c1cu};
constexpr float panelCorner = 10.0f;
constexpr int buttonWidth = 110, buttonHeight = 30;
// The strip at the bottom of the panel that the buttons stand in, kept clear of text.
constexpr int buttonStrip = 44;
} // namespace

MidiLearnOverlay::MidiLearnOverlay(MidiLearnManager& learnManager,
                                   std::function<juce::String(juce::Point<int>)> parameterIdAt,
                                   std::function<juce::String(const juce::String&)> parameterName)
    : manager(learnManager), getParameterIdAt(std::move(parameterIdAt)),
      getParameterName(std::move(parameterName))
{
    // The overlay takes every click over the window, so no control underneath is operated by one.
    setInterceptsMouseClicks(true, true);

    styleButton(okButton);
    styleButton(cancelButton);
    okButton.onClick = [this] { onButtonClicked(); };
    cancelButton.onClick = [this] { onButtonClicked(); };

    updateButtons();
}

MidiLearnOverlay::~MidiLearnOverlay() = default;

void MidiLearnOverlay::styleButton(juce::TextButton& button)
{
    button.setColour(juce::TextButton::buttonColourId, juce::Colours::white);
    button.setColour(juce::TextButton::textColourOnId, juce::Colours::black);
    button.setColour(juce::TextButton::textColourOffId, juce::Colours::black);
    button.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible(button);
}

void MidiLearnOverlay::updateButtons()
{
    const auto state = manager.messageState;
    okButton.setVisible(state == State::mapped);
    cancelButton.setVisible(state == State::waitingForMidi || state == State::waitingForControl);
    okButton.setBounds(getButtonBounds());
    cancelButton.setBounds(getButtonBounds());
    repaint();
}

void MidiLearnOverlay::resized()
{
    okButton.setBounds(getButtonBounds());
    cancelButton.setBounds(getButtonBounds());
}

// OK after a mapping and Cancel before one both end the learn; a mapping made stays.
void MidiLearnOverlay::onButtonClicked()
{
    manager.cancelLearn();
}

// The panel keeps a readable width on small windows and stops growing on large ones.
juce::Rectangle<int> MidiLearnOverlay::getPanelBounds() const
{
    const int width = juce::jlimit(360, 640, int(float(getWidth()) * 0.55f));
    const int height = int(juce::jlimit(120.0f, 200.0f, float(getHeight()) * 0.18f));
    return {(getWidth() - width) / 2, int(float(getHeight()) * 0.06f), width, height};
}

juce::Rectangle<int> MidiLearnOverlay::getButtonBounds() const
{
    const auto panel = getPanelBounds();
    return {panel.getX() + panel.getWidth() / 2 - buttonWidth / 2, panel.getBottom() - buttonStrip,
            buttonWidth, buttonHeight};
}

juce::String MidiLearnOverlay::getStatusText() const
{
    switch (manager.messageState)
    {
    case State::waitingForMidi:
        return "Touch a MIDI control to begin";
    case State::waitingForControl:
        return "Now touch a control in the plugin";
    case State::mapped:
    {
        const auto& id = manager.lastMappedParamId;
        const auto name = getParameterName ? getParameterName(id) : id;
        return name + " is now mapped to CC " + juce::String(manager.pendingCc) + "  (Ch " +
               juce::String(manager.pendingChannel) + ")";
    }
    case State::idle:
        break;
    }
    return {};
}

void MidiLearnOverlay::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black.withAlpha(0.72f));

    const auto panel = getPanelBounds();
    g.setColour(panelColour);
    g.fillRoundedRectangle(panel.toFloat(), panelCorner);
    g.setColour(juce::Colours::white.withAlpha(0.25f));
    g.drawRoundedRectangle(panel.toFloat(), panelCorner, 1.5f);

    g.setColour(juce::Colours::white);
    g.setFont(font.withHeight(juce::jmin(0.16f * float(panel.getHeight()), 22.0f)));

    auto textArea = panel.reduced(24, 16);
    textArea.removeFromBottom(buttonStrip);
    g.drawFittedText(getStatusText(), textArea, juce::Justification::centred, 3, 0.0f);
}

// A click picks a control only while a controller waits for one, and never through the panel.
void MidiLearnOverlay::mouseDown(const juce::MouseEvent& event)
{
    if (manager.messageState != State::waitingForControl)
        return;

    const auto position = event.getPosition();
    if (getPanelBounds().contains(position) || !getParameterIdAt)
        return;

    const auto parameterId = getParameterIdAt(position);
    if (parameterId.isNotEmpty())
        manager.assignPendingTo(parameterId);
}
