#include "editor/FilmButton.h"
#include "editor/FilmStrip.h"

namespace tindra
{
FilmButton::FilmButton() : juce::Button({})
{
    setClickingTogglesState(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

FilmButton::~FilmButton() = default;

void FilmButton::paintButton(juce::Graphics& g, bool, bool)
{
    if (strip != nullptr)
        strip->drawFrame(g, getToggleState() ? 1 : 0, getLocalBounds().toFloat());
}
} // namespace tindra
