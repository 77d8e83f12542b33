// q907: the line width changer. The host CAD program has written JWC_TEMP.TXT into this
// program's folder; the one window shows it and, after OK, rewrites it.
#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>
#include <objbase.h>

#include "EscKey.h"
#include "Platform.h"
#include "Unit1.h"
#include "WinText.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The grid's accessible object is handed to screen readers through COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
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
