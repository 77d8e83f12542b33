// The line width changer's one window, built from the platform's own controls: the entity
// kinds to change, the 49 line types with their counts and new widths, the fill buttons, OK,
// Cancel and the named settings files. The window builds and shows; the flow and its decisions
// are core/'s FormFlow.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "FormFlow.h"
#include "Prompts.h"
#include "Window.h"

class TStringGrid;
namespace oleacc {
class LiveRegion;
}

// The tool's state and handlers (FormShow, FormClose, Button1Click to Button6Click, the
// settings fields) are inherited from linewidth::FormFlow.
class TForm1 : public Window, public linewidth::FormFlow {
  public:
    // exePath stands for the running executable: its folder holds JWC_TEMP.TXT and its name
    // with ".dat" the settings file. prompts answers the modal windows; nullptr shows real
    // ones.
    explicit TForm1(std::u16string exePath, Prompts* prompts = nullptr);
    ~TForm1() override;

    HWND Panel1 = nullptr;
    HWND GroupBox1 = nullptr;
    HWND CheckBox1 = nullptr;
    HWND CheckBox2 = nullptr;
    HWND CheckBox3 = nullptr;
    std::unique_ptr<TStringGrid> StringGrid1;
    HWND Button5 = nullptr;
    HWND Edit1 = nullptr;
    HWND Button6 = nullptr;
    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND Label3 = nullptr;
    HWND LabelM = nullptr;
    HWND Panel2 = nullptr;
    HWND Button1 = nullptr;
    HWND Button2 = nullptr;
    HWND Button3 = nullptr;
    HWND Button4 = nullptr;
    TFileDialog OpenDialog2;
    TFileDialog SaveDialog2;

    // Shows the window; the first time, FormShow fills it first.
    void Show();
    // Closes the window as its close box does: FormClose, then the window is hidden.
    void Close();
    bool Closed() const { return closed_; }
    bool Visible() const { return IsWindowVisible(Handle()) != FALSE; }
    // The keys that move between and press the controls (Tab, Enter, Escape, access keys);
    // true when the message was taken.
    bool DialogKey(MSG& msg);
    // With high contrast every colour is the system's; without, the window's own money green.
    // The window follows the system's setting from its start and as it changes.
    void FollowContrast(bool high);
    bool HighContrast() const { return highContrast_; }

  private:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void CreateControls();
    // Scales the window's inside from its 96-DPI design to dpi: the font, the icons, every
    // control's place and size and the grid. The window's own size is left to the caller.
    void ApplyDpi(UINT dpi);
    RECT FrameAt(UINT dpi) const;  // the window's outer size at dpi, at 0, 0
    void Command(int id);
    void MarkDefault(HWND button);

    class View;  // the flow's view of the controls

    std::unique_ptr<Prompts> ownPrompts_;
    Prompts* prompts_;
    UINT dpi_ = 96;
    // Each control with its place in its container as designed for 96 DPI.
    std::vector<std::pair<HWND, RECT>> design_;
    HFONT font_ = nullptr;
    HBRUSH green_ = nullptr;
    HBRUSH back_ = nullptr;  // green_, or the system's under high contrast
    bool highContrast_ = false;
    HICON iconBig_ = nullptr;
    HICON iconSmall_ = nullptr;
    HWND lastFocus_ = nullptr;
    std::unique_ptr<oleacc::LiveRegion> status_;  // the status line, read out as it changes
    bool shown_ = false;
    bool closed_ = false;
};
