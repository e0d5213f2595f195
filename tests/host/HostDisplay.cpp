#include "HostDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tindra::host
{
namespace
{
// Kept open for the life of the process: a server that loses its last client resets, and forgets the
// atoms created below.
Display* testDisplay()
{
    static auto* display = XOpenDisplay(nullptr);
    return display;
}

int shiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}
} // namespace

void prepareDisplay()
{
    // A bare virtual display runs no window manager, so the atoms a window manager creates do not exist
    // yet; JUCE reads them once, when it opens the display, and would then set window properties on
    // atom 0, which the server answers with a fatal BadAtom error.
    auto* display = testDisplay();
    if (display == nullptr)
        return;

    const char* names[] = {"WM_PROTOCOLS",    "WM_TAKE_FOCUS", "WM_DELETE_WINDOW",
                           "WM_CHANGE_STATE", "WM_STATE",      "_NET_WM_PING"};
    for (const auto* name : names)
        XInternAtom(display, name, False);
    XSync(display, False);
}

juce::Image grabWindow(void* nativeWindow)
{
    auto* display = testDisplay();
    if (display == nullptr || nativeWindow == nullptr)
        return {};

    const auto window = (Window)(juce::pointer_sized_uint)nativeWindow;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return {};

    auto* grabbed = XGetImage(display, window, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height,
                              AllPlanes, ZPixmap);
    if (grabbed == nullptr)
        return {};

    juce::Image image(juce::Image::RGB, attributes.width, attributes.height, false);
    const int redShift = shiftOf(grabbed->red_mask), greenShift = shiftOf(grabbed->green_mask),
              blueShift = shiftOf(grabbed->blue_mask);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
        {
            const auto pixel = XGetPixel(grabbed, x, y);
            image.setPixelAt(x, y,
                             juce::Colour::fromRGB(juce::uint8((pixel & grabbed->red_mask) >> redShift),
                                                   juce::uint8((pixel & grabbed->green_mask) >> greenShift),
                                                   juce::uint8((pixel & grabbed->blue_mask) >> blueShift)));
        }
    XDestroyImage(grabbed);
    return image;
}
} // namespace tindra::host
