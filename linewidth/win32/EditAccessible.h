// A screen reader's view of a one-line edit box that has no caption of its own to be named by:
// the system's object for it, but named as given, in the role of editable text, with the box's
// text as its value (read and set).
#pragma once

#include <windows.h>

#include <string>

namespace edit_a11y {

// edit answers WM_GETOBJECT with the object above, named name, until it is destroyed.
void Name(HWND edit, std::u16string name);

}  // namespace edit_a11y
