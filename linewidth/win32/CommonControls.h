// The common controls, loaded at run time rather than imported: loaded at the program's start,
// before it can restrict where DLLs come from, their library and what it loads in turn would
// be looked for beside the executable first.
#pragma once

#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>

namespace comctl {

// Loads the version of the common controls the manifest names (the system's side-by-side
// store keeps it) and registers their standard classes.
void Init();

// The window subclassing of the common controls.
BOOL Subclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data);
BOOL Unsubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id);
LRESULT DefProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace comctl
