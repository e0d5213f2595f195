#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tindra::host
{
// Prepares the X display, if there is one, for windows opened by the tests. Call before JUCE starts.
void prepareDisplay();

// What the X server shows in a window, the windows embedded in it included (a plug-in's view in its
// host frame); a null image without a display.
juce::Image grabWindow(void* nativeWindow);
} // namespace tindra::host
