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

// Any release after a press on the selector opens the menu, whatever the button and wherever it ends.
void FilmSelector::mouseUp(const juce::MouseEvent&)
{
    if (!getIndex || !setIndex)
        return;

    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());

    const int current = getIndex();
    for (int i = 0; i < items.size(); ++i)
        menu.addItem(i + 1, items[i], true, current == i);

    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                       [selector = juce::Component::SafePointer<FilmSelector>(this)](int result)
                       { onMenuResult(selector, result); });
}

void FilmSelector::onMenuResult(juce::Component::SafePointer<FilmSelector> selector, int result)
{
    if (selector == nullptr || result < 1)
        return;

    if (selector->setIndex)
        selector->setIndex(result - 1);
    // The setter may have closed the window; the pointer knows.
    if (selector != nullptr)
        selector->repaint();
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
