#include "HostDisplay.h"

#include <X11/Xlib.h>

namespace tindra::host
{
void prepareDisplay()
{
    // A bare virtual display runs no window manager, so the atoms a window manager creates do not exist
    // yet; JUCE reads them once, when it opens the display, and would then set window properties on
    // atom 0, which the server answers with a fatal BadAtom error. The connection stays open for the
    // life of the process: a server that loses its last client resets, and forgets its atoms.
    static auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;

    const char* names[] = {"WM_PROTOCOLS",    "WM_TAKE_FOCUS", "WM_DELETE_WINDOW",
                           "WM_CHANGE_STATE", "WM_STATE",      "_NET_WM_PING"};
    for (const auto* name : names)
        XInternAtom(display, name, False);
    XSync(display, False);
}
} // namespace tindra::host
