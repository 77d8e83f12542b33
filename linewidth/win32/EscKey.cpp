/*
 * Asks the system for Escape's live state, independent of the message queue.
 */
#include "EscKey.h"

#include <windows.h>

#include "MyFunc.h"

namespace {

bool EscapeHeld() {
    // The high bit means down at this moment.
    return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

}  // namespace

void InstallEscProbe() {
    SetEscProbe(&EscapeHeld);
}
