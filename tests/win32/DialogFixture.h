// The native window driven in process: a temporary folder that stands for the executable's
// folder, prompts answered from a script, and the keys and clicks a user would give.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Prompts.h"
#include "StringGrid.h"
#include "Support.h"
#include "Unit1.h"
#include "WinText.h"

namespace fs = std::filesystem;

// A folder that stands for the executable's, with a Japanese name so that every path the window
// builds passes through UTF-16; inside the test's temporary folder.
class ToolFolder {
  public:
    ToolFolder() : dir_(temp_.path() / L"q907 試験") { fs::create_directories(dir_); }

    fs::path Path(const std::wstring& name) const { return dir_ / name; }
    std::u16string U16(const std::wstring& name) const { return U(Path(name).wstring()); }
    std::u16string Exe() const { return U16(L"q907.exe"); }
    const fs::path& Dir() const { return dir_; }

    void Write(const std::wstring& name, const std::string& bytes) const {
        q907test::WriteAll(Path(name), bytes);
    }
    // The file's bytes; a file that is not there fails the test.
    std::string Read(const std::wstring& name) const { return q907test::ReadAll(Path(name)); }

    void CopySample() const {
        fs::copy_file(fs::path(Q907_SOURCE_DIR) / "examples" / "JWC_TEMP.TXT",
                      Path(L"JWC_TEMP.TXT"), fs::copy_options::overwrite_existing);
    }

    std::size_t FileCount() const {
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(dir_)) n += e.is_regular_file() ? 1 : 0;
        return n;
    }

  private:
    q907test::TempDir temp_;
    fs::path dir_;
};

// Answers the window's modal windows: each file dialog takes the next queued answer (nothing
// cancels it), and every message is recorded instead of shown.
class ScriptedPrompts : public Prompts {
  public:
    void Message(HWND owner, std::u16string_view text) override {
        owners.push_back(owner);
        messages.emplace_back(text);
    }
    std::optional<std::u16string> ChooseFile(HWND, const TFileDialog& dialog) override {
        dialogs.push_back(dialog);
        if (answers.empty()) {
            ++unexpectedDialogs;
            return std::nullopt;
        }
        std::optional<std::u16string> a = answers.front();
        answers.pop_front();
        return a;
    }

    std::vector<std::u16string> messages;
    std::vector<HWND> owners;
    std::vector<TFileDialog> dialogs;
    std::deque<std::optional<std::u16string>> answers;
    int unexpectedDialogs = 0;
};

using q907test::SettingsBytes;

// The lines of a settings file.
inline std::vector<std::string> SettingsLines(const std::string& bytes) {
    return q907test::SettingsFileLines(bytes);
}

inline std::string Utf8(std::u16string_view s) {
    const std::wstring w = W(s);
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

// Clicks, keys and reading of the window's controls.
namespace ui {

inline void Click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
}

inline bool Checked(HWND box) {
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

inline void SetChecked(HWND box, bool on) {
    if (Checked(box) != on) Click(box);
}

inline std::u16string Text(HWND hwnd) {
    return WindowText(hwnd);
}

// Runs the messages that are waiting as the program's own loop does.
inline void Pump(TForm1& form) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!form.DialogKey(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

// A key press on the control that has the focus, through the program's loop; with shift the
// Shift key is held meanwhile.
inline void Key(TForm1& form, UINT vk, bool shift = false) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    HWND target = GetFocus();
    const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    PostMessageW(target, WM_KEYDOWN, vk, 1 | (scan << 16));
    PostMessageW(target, WM_KEYUP, vk, 1 | (scan << 16) | (3u << 30));
    Pump(form);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// Typed characters, to the control that has the focus.
inline void Type(TForm1& form, std::u16string_view text) {
    for (char16_t c : text) {
        PostMessageW(GetFocus(), WM_CHAR, c, 1);
        Pump(form);  // the first character may move the focus into a cell's editor
    }
}

// Alt and a letter: the access key of a control.
inline void AccessKey(TForm1& form, wchar_t letter) {
    PostMessageW(GetFocus(), WM_SYSCHAR, letter, 1 | (1u << 29));
    Pump(form);
}

inline POINT Centre(const RECT& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline LPARAM At(POINT p) {
    return MAKELPARAM(p.x, p.y);
}

// A mouse click in the grid's client area; with shift the Shift key is held.
inline void ClickGrid(TStringGrid& g, POINT p, bool shift = false) {
    const WPARAM mods = MK_LBUTTON | (shift ? MK_SHIFT : 0);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    SendMessageW(g.Handle(), WM_LBUTTONDOWN, mods, At(p));
    SendMessageW(g.Handle(), WM_LBUTTONUP, mods & ~MK_LBUTTON, At(p));
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// Where a control lies, relative to its parent's client area.
inline RECT Placement(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Visible top-level windows of this thread other than the form: a message box or a file
// dialog left open.
inline int OtherWindowsOpen(HWND form) {
    struct Count {
        HWND form;
        int n = 0;
    } count{form};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM p) -> BOOL {
            auto* c = reinterpret_cast<Count*>(p);
            if (hwnd != c->form && IsWindowVisible(hwnd)) ++c->n;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.n;
}

inline POINT WindowPos(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return {r.left, r.top};
}

}  // namespace ui

// One window per test on a fresh folder; the prompts are scripted.
class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override { folder_ = std::make_unique<ToolFolder>(); }
    void TearDown() override {
        form_.reset();
        folder_.reset();
    }

    TForm1& Show() {
        form_ = std::make_unique<TForm1>(folder_->Exe(), &prompts_);
        form_->Show();
        ui::Pump(*form_);
        return *form_;
    }

    std::unique_ptr<ToolFolder> folder_;
    ScriptedPrompts prompts_;
    std::unique_ptr<TForm1> form_;
};

inline bool operator==(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const POINT& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
