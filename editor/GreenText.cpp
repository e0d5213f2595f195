#include "editor/GreenText.h"

namespace tindra
{
juce::Font greenTextFont(const juce::String& text, juce::Rectangle<float> box)
{
    juce::Font font(juce::jlimit(12.0f, 22.0f, 0.5f * box.getHeight()), juce::Font::bold);

    const float room = box.getWidth() - 2.0f * greenTextSideGap;
    const float width = font.getStringWidthFloat(text);
    // Below 7 pixels text stops being readable; a text that still does not fit then ends in an ellipsis.
    if (width > room && width > 0.0f)
        font.setHeight(juce::jmax(7.0f, font.getHeight() * juce::jmax(0.0f, room) / width));
    return font;
}
} // namespace tindra
