#include "Prompts.h"

#include <commdlg.h>

#include <vector>

#include "Messages.h"
#include "SystemDll.h"
#include "WinText.h"

namespace {

// The file dialogs' library is loaded from the system folder when a dialog is first shown:
// imported, it and what it imports would be looked for beside the program at its start.
using FileDialogFn = BOOL(WINAPI*)(OPENFILENAMEW*);

FileDialogFn FileDialog(bool save) {
    static const auto open =
        system_dll::Function<FileDialogFn>(L"comdlg32.dll", "GetOpenFileNameW");
    static const auto saveAs =
        system_dll::Function<FileDialogFn>(L"comdlg32.dll", "GetSaveFileNameW");
    return save ? saveAs : open;
}

}  // namespace

void ModalPrompts::Message(HWND owner, std::u16string_view text) {
    MessageBoxW(owner, W(text).c_str(), W(linewidth::kAppTitle).c_str(), MB_OK);
}

std::optional<std::u16string> ModalPrompts::ChooseFile(HWND owner, const TFileDialog& dialog) {
    // The system wants the filter's parts separated by NULs and ended by two.
    std::wstring filter = W(dialog.Filter);
    for (wchar_t& c : filter) {
        if (c == L'|') c = L'\0';
    }
    filter.append(2, L'\0');
    const std::wstring title = W(dialog.Title);
    const std::wstring ext = W(dialog.DefaultExt);
    const std::wstring dir = W(dialog.InitialDir);
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring proposed = W(dialog.FileName);
    if (proposed.size() < file.size()) std::copy(proposed.begin(), proposed.end(), file.begin());

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
    ofn.Flags = dialog.Options;
    const FileDialogFn show = FileDialog(dialog.Save);
    if (!show || !show(&ofn)) return std::nullopt;
    return U(file.data());
}
