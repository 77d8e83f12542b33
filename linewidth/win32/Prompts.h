// The modal windows the main window opens: its message box and its two file dialogs. The
// window asks through this interface, so that a program without a user (a test) can answer.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// What a file dialog is set up with before it is shown.
struct TFileDialog {
    std::u16string Title;
    std::u16string Filter;      // pairs of display text and pattern, "|" between them
    std::u16string DefaultExt;  // appended when the user types a name without one
    std::u16string InitialDir;  // empty: the system's choice
    std::u16string FileName;    // the name proposed in the dialog
    bool Save = false;
    DWORD Options = 0;  // OFN_* flags
};

class Prompts {
  public:
    virtual ~Prompts() = default;
    // A modal message box with the one OK button and the program's title; returns once it is
    // dismissed.
    virtual void Message(HWND owner, std::u16string_view text) = 0;
    // Shows the prepared dialog modally: the chosen file's full path, nothing when cancelled.
    virtual std::optional<std::u16string> ChooseFile(HWND owner, const TFileDialog& dialog) = 0;
};

// The real modal windows.
class ModalPrompts : public Prompts {
  public:
    void Message(HWND owner, std::u16string_view text) override;
    std::optional<std::u16string> ChooseFile(HWND owner, const TFileDialog& dialog) override;
};
