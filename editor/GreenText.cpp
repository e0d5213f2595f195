#include "editor/GreenText.h"

namespace tindra
{
namespace
{
// Scales the font down until the text fits the width between the side gaps, not below minHeight.
juce::Font fittedToWidth(juce::Font font, const juce::String& text, float width, float minHeight)
{
    const float room = width - 2.0f * greenTextSideGap;
    const float textWidth = font.getStringWidthFloat(text);
    if (textWidth > room && textWidth > 0.0f)
        font.setHeight(juce::jmax(minHeight, font.getHeight() * juce::jmax(0.0f, room) / textWidth));
    return font;
}
} // namespace

juce::Font greenTextFont(const juce::String& text, juce::Rectangle<float> box)
{
    // Below 7 pixels text stops being readable; a text that still does not fit then ends in an ellipsis.
    return fittedToWidth(juce::Font(juce::jlimit(12.0f, 22.0f, 0.5f * box.getHeight()), juce::Font::bold),
                         text, box.getWidth(), 7.0f);
}

juce::Font greenTypingFont(const juce::String& text, juce::Rectangle<float> fieldBox,
                           juce::Rectangle<float> typingArea)
{
    auto font = greenTextFont(text, fieldBox);
    // At the smallest window sizes the area is lower than the field's 12-pixel floor.
    if (font.getHeight() > typingArea.getHeight())
        font.setHeight(juce::jmax(1.0f, typingArea.getHeight()));
    return fittedToWidth(font, text, typingArea.getWidth(), 1.0f);
}
} // namespace tindra
