// UTF-16 texts between the program's strings and the Windows API, whose wide characters are
// UTF-16 code units too.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

inline std::wstring W(std::u16string_view s) {
    return std::wstring(s.begin(), s.end());
}

inline std::u16string U(std::wstring_view s) {
    return std::u16string(s.begin(), s.end());
}

// The text of a window or control.
inline std::u16string WindowText(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), n + 1)));
    return U(text);
}

inline void SetText(HWND hwnd, std::u16string_view text) {
    SetWindowTextW(hwnd, W(text).c_str());
}
