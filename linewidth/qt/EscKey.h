// The Escape-key probe of the running program.
#pragma once

// Installs the probe that EscPressed asks while the drawing is written back: on an X11 display
// the X server's current key state, elsewhere none (the key then reads as not pressed).
// Returns whether a probe was installed.
bool InstallEscProbe(bool x11);
