// Functions of the system's DLLs that the programs do not import: each DLL is loaded by its
// full path in the system folder, its own imports from there too, so that no DLL of that name
// beside the executable or in the current folder is taken in its place, on every Windows the
// programs run on.
#pragma once

#include <windows.h>

namespace system_dll {

// The module of the system's DLL file (as "oleacc.dll"), loaded on the first call; nullptr
// where it cannot be loaded.
HMODULE Load(const wchar_t* file);

// The function name of the system's DLL file, as the pointer type Fn; nullptr where either is
// missing.
template <class Fn>
Fn Function(const wchar_t* file, const char* name) {
    HMODULE dll = Load(file);
    return dll ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name))) : nullptr;
}

}  // namespace system_dll
