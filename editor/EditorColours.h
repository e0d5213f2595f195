#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tindra
{
// The editor's green for lit and active states and for value texts.
inline const juce::Colour accentGreen{0xff5ec96eu};

// The dark box behind the code-drawn fields and the analog toggle.
inline const juce::Colour fieldBoxColour{0xff0c0e10u};
} // namespace tindra
