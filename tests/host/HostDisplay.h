#pragma once

namespace tindra::host
{
// Prepares the X display, if there is one, for windows opened by the tests. Call before JUCE starts.
void prepareDisplay();
} // namespace tindra::host
