// The line width changer's one window, built from the platform's own controls: the entity
// kinds to change, the 49 line types with their counts and new widths, the fill buttons, OK,
// Cancel and the named settings files. The window shows and forwards; the decisions are made
// by the code in core/.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawingFile.h"
#include "JwwGaibu.h"
#include "Prompts.h"
#include "RowValues.h"
#include "Settings.h"

class TStringGrid;

// The settings fields (Fmx, Fmy, JWWchk, JWWwid, SetFName) are the window's own, inherited
// from linewidth::Settings.
class TForm1 : public linewidth::Settings {
  public:
    // exePath stands for the running executable: its folder holds JWC_TEMP.TXT and its name
    // with ".dat" the settings file. prompts answers the modal windows; nullptr shows real
    // ones.
    explicit TForm1(std::u16string exePath, Prompts* prompts = nullptr);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle = nullptr;  // the window itself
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

    std::u16string ExeDir;          // the executable's folder, with its trailing separator
    std::u16string DatFile;         // the per-executable settings file
    bool OKflag = false;            // OK was accepted: the drawing is rewritten at close
    linewidth::RowValues JWWnum{};  // lines, circles and arcs per grid row
    std::unique_ptr<TJGdata> JG;    // the drawing, from FormShow to FormClose
    // The drawing could not be read or, after OK, not written: it is as the host wrote it, and
    // the program ends with status 1.
    bool Failed = false;

    // Shows the window; the first time, FormShow fills it first.
    void Show();
    // Closes the window as its close box does: FormClose, then the window is hidden.
    void Close();
    bool Closed() const { return closed_; }
    bool Visible() const { return IsWindowVisible(Handle) != FALSE; }
    // The keys that move between and press the controls (Tab, Enter, Escape, access keys);
    // true when the message was taken.
    bool DialogKey(MSG& msg);

    void OpenDatFile(const std::u16string& path);
    void SaveDatFile(const std::u16string& path);
    void RunGaibuProc();

    void FormShow();
    void FormClose();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();

  private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    void CreateControls();
    // Scales the window's inside from its 96-DPI design to dpi: the font, the icons, every
    // control's place and size and the grid. The window's own size is left to the caller.
    void ApplyDpi(UINT dpi);
    RECT FrameAt(UINT dpi) const;  // the window's outer size at dpi, at 0, 0
    void Command(int id);
    void MarkDefault(HWND button);

    void CountEntLtp();
    void ShowFlagsAndWidths();
    linewidth::KindFlags TickedKinds() const;
    linewidth::RowTexts WidthCells() const;
    void SelectWidthCell(int32_t row);
    void Tell(std::u16string_view text);
    void SetStatus(std::u16string_view text);

    std::u16string exePath_;
    std::unique_ptr<Prompts> ownPrompts_;
    Prompts* prompts_;
    UINT dpi_ = 96;
    // Each control with its place in its container as designed for 96 DPI.
    std::vector<std::pair<HWND, RECT>> design_;
    HFONT font_ = nullptr;
    HBRUSH green_ = nullptr;
    HICON iconBig_ = nullptr;
    HICON iconSmall_ = nullptr;
    HWND lastFocus_ = nullptr;
    linewidth::DrawingView drawing_;
    bool shown_ = false;
    bool closed_ = false;
};
