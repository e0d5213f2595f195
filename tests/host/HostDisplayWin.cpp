#include "HostDisplay.h"

// Windows builds of the host leave out the tests that show windows, so there is no display to prepare and
// nothing to read back.
namespace tindra::host
{
void prepareDisplay() {}

juce::Image grabWindow(void*)
{
    return {};
}
} // namespace tindra::host
