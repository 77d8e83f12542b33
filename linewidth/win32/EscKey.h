// The Escape-key probe of the running program.
#pragma once

// Installs the probe that EscPressed asks while the drawing is written back: the key's state
// as the system reports it at that moment.
void InstallEscProbe();
