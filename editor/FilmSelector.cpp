#include "editor/FilmSelector.h"
#include "editor/EditorColours.h"
#include "editor/FilmStrip.h"

namespace tindra
{
FilmSelector::FilmSelector()
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

FilmSelector::~FilmSelector() = default;

void FilmSelector::setItems(FilmStrip* newStrip, juce::StringArray newItems)
{
    strip = newStrip;
    items = std::move(newItems);
}

void FilmSelector::paint(juce::Graphics& g)
{
    if (strip != nullptr && strip->images[0].isValid())
        strip->drawFrame(g, 0, getLocalBounds().toFloat());

    int index = 0;
    if (getIndex)
    {
        const int current = getIndex();
        if (current >= 0)
            index = juce::jmin(current, items.size() - 1);
    }

    const int width = getWidth(), height = getHeight();
    g.setColour(accentGreen);
    g.setFont(juce::Font(juce::jlimit(10.0f, 18.0f, 0.62f * float(height))));

    // The right part of the face holds its drop-down mark.
    const int markWidth = int(0.13f * float(width));
    g.drawText(items[index], juce::Rectangle<int>(0, 0, juce::jmax(0, width - markWidth), height),
               juce::Justification::centred, false);
}
} // namespace tindra
