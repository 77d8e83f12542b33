#include "SystemDll.h"

#include <string>

namespace system_dll {

HMODULE Load(const wchar_t* file) {
    // Loading a loaded DLL again only counts it once more: the programs keep every DLL they
    // load to their end.
    wchar_t dir[MAX_PATH];
    const UINT n = GetSystemDirectoryW(dir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(dir, n) + L"\\" + file;
    if (HMODULE loaded = GetModuleHandleW(path.c_str())) return loaded;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace system_dll
