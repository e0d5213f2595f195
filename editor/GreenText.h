#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tindra
{
// The box of a value field or of the analog toggle, inside a control of that size: inset by 1.5 pixels,
// so that its outline lies wholly within the control.
inline juce::Rectangle<float> greenBoxArea(int width, int height)
{
    return {1.5f, 1.5f, juce::jmax(0.0f, float(width) - 3.0f), juce::jmax(0.0f, float(height) - 3.0f)};
}

// The bold text of the value fields and the analog toggle: half the height of its box, 12 to 22 pixels,
// made smaller only where that would not fit the text across the box. At the smallest window sizes the
// 12-pixel floor is wider than some boxes ("-24.0 dB" in a 49-pixel box), and the text would otherwise
// run over the box's outline.
juce::Font greenTextFont(const juce::String& text, juce::Rectangle<float> box);

// The text typed into a value field's inline editor: the field's own font (greenTextFont for the field's
// box), made smaller where the editor's area is lower than it or too narrow for the text. The area is what
// limits here: a text editor has no ellipsis, and its text is all the user sees of the value.
juce::Font greenTypingFont(const juce::String& text, juce::Rectangle<float> fieldBox,
                           juce::Rectangle<float> typingArea);

// Where the text may go inside the box: clear of the outline by two pixels on each side.
inline constexpr float greenTextSideGap = 2.0f;
} // namespace tindra
