#include "editor/FilmButton.h"
#include "editor/FilmStrip.h"

namespace tindra
{
FilmButton::FilmButton() : juce::Button({})
{
    setClickingTogglesState(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    // A button that kept the focus after a click would be pressed again by the next Return the host
    // hands the window.
    setWantsKeyboardFocus(false);
}

FilmButton::~FilmButton() = default;

void FilmButton::paintButton(juce::Graphics& g, bool, bool)
{
    if (strip != nullptr)
        strip->drawFrame(g, getToggleState() ? 1 : 0, getLocalBounds().toFloat());
}
} // namespace tindra
