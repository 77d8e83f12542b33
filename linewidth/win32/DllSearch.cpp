// Where the DLLs that the program and the system's libraries load at run time come from: the
// system folder only. Users start the programs from where downloads and the host's files lie,
// and a stray DLL there would otherwise be found before the system's. Linked into both
// executables, this runs before main and before every other static initialiser.
#include <windows.h>

namespace {

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

__attribute__((constructor(101))) void RestrictDllSearch() {
    // Looked up, not imported: Windows Vista and 7 without their 2011 update lack it, and there
    // taking the current folder out of the search is what can be done.
    const auto restrict = reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (restrict) restrict(LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetDllDirectoryW(L"");
    SetSearchPathMode(BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE | BASE_SEARCH_PATH_PERMANENT);
}

}  // namespace
