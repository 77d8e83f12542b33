// A program that restricts nothing: it loads the DLL named by its argument as a program that
// does not limit the search would, and exits 0 when it was loaded.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    return argc == 2 && LoadLibraryW(argv[1]) ? 0 : 1;
}
