// q907: the line width changer. The host CAD program has written JWC_TEMP.TXT into this
// program's folder; the one window shows it and, after OK, rewrites it.
#include <objbase.h>
#include <windows.h>

#include "CommonControls.h"
#include "EscKey.h"
#include "Platform.h"
#include "SystemDll.h"
#include "Unit1.h"
#include "WinText.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The visual styles' library loads msimg32 as it first draws, as an import resolved late,
    // which not every system restricts to its folder (Wine does not): loaded from there
    // first, it is the one found.
    system_dll::Load(L"msimg32.dll");
    // The grid's accessible object is handed to screen readers through COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    comctl::Init();
    InstallEscProbe();

    TForm1 form(U(platform::ProgramPath().wstring()));
    form.Show();
    // The program ends when its one window has closed.
    MSG msg;
    while (!form.Closed() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!form.DialogKey(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return form.Failed ? 1 : 0;
}
