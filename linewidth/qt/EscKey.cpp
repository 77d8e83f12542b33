#include "EscKey.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "MyFunc.h"

namespace {

// A connection of our own, opened once: Qt's connection is not an Xlib one.
Display* g_display = nullptr;
KeyCode g_escape = 0;

bool EscapeHeld() {
    char keys[32];
    XQueryKeymap(g_display, keys);
    return (keys[g_escape / 8] & (1 << (g_escape % 8))) != 0;
}

}  // namespace

bool InstallEscProbe(bool x11) {
    if (!x11) return false;
    if (g_display == nullptr) {
        g_display = XOpenDisplay(nullptr);
        if (g_display == nullptr) return false;
        g_escape = XKeysymToKeycode(g_display, XK_Escape);
        if (g_escape == 0) {
            XCloseDisplay(g_display);
            g_display = nullptr;
            return false;
        }
    }
    SetEscProbe(&EscapeHeld);
    return true;
}
