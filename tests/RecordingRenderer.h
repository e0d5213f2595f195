#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace tindra::test
{
// JUCE's software renderer over an image that also notes the glyphs drawn and the fonts they were drawn
// in, so that a test sees both the pixels and what text went where.
class RecordingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct Glyph
    {
        int number;
        juce::Font font;
        // Left end of the glyph on its baseline, in the coordinates of the graphics context that drew it.
        juce::Point<float> position;
    };

    explicit RecordingRenderer(const juce::Image& target) : juce::LowLevelGraphicsSoftwareRenderer(target) {}

    void drawGlyph(int glyphNumber, const juce::AffineTransform& transform) override
    {
        float x = 0.0f, y = 0.0f;
        transform.transformPoint(x, y);
        glyphs.push_back({glyphNumber, getFont(), {x, y}});
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph(glyphNumber, transform);
    }

    std::vector<Glyph> glyphs;
};

// The glyph numbers a font gives the visible characters of a text, as drawing it in one line draws them.
inline std::vector<int> visibleGlyphNumbers(const juce::Font& font, const juce::String& text)
{
    juce::Array<int> numbers;
    juce::Array<float> offsets;
    font.getGlyphPositions(text, numbers, offsets);
    std::vector<int> visible;
    for (int i = 0; i < numbers.size() && i < text.length(); ++i)
        if (!juce::CharacterFunctions::isWhitespace(text[i]))
            visible.push_back(numbers[i]);
    return visible;
}

inline std::vector<int> glyphNumbers(const std::vector<RecordingRenderer::Glyph>& glyphs)
{
    std::vector<int> numbers;
    for (const auto& glyph : glyphs)
        numbers.push_back(glyph.number);
    return numbers;
}
} // namespace tindra::test
