// The window's state and the tool's whole flow through it: shown (settings, placement, the
// drawing read and counted, the window filled), OK with its refusals, Cancel, closed (the
// drawing rewritten after OK, the settings written), the two fill buttons and the named
// settings files. It speaks to the window only through FormView; each frontend's TForm1 is a
// FormFlow over a view of its own controls.
#pragma once

#include <memory>
#include <string>

#include "DrawingFile.h"
#include "FormView.h"
#include "JwwGaibu.h"
#include "RowValues.h"
#include "Settings.h"

namespace linewidth {

// The settings fields (Fmx, Fmy, JWWchk, JWWwid, SetFName) are the window's own.
class FormFlow : public Settings {
  public:
    // exePath stands for the running executable: its folder holds JWC_TEMP.TXT and its name
    // with ".dat" the settings file.
    FormFlow(std::unique_ptr<FormView> view, std::u16string exePath);
    FormFlow(const FormFlow&) = delete;
    FormFlow& operator=(const FormFlow&) = delete;

    std::u16string ExeDir;        // the executable's folder, with its trailing separator
    std::u16string DatFile;       // the per-executable settings file
    bool OKflag = false;          // OK was accepted: the drawing is rewritten at close
    RowValues JWWnum{};           // lines, circles and arcs per grid row
    std::unique_ptr<TJGdata> JG;  // the drawing, from FormShow to FormClose
    // The drawing could not be read or, after OK, not written: it is as the host wrote it, and
    // the program ends with status 1.
    bool Failed = false;

    void OpenDatFile(const std::u16string& path);
    bool SaveDatFile(const std::u16string& path);
    void RunGaibuProc();

    void FormShow();
    // Once the window is up after FormShow: tells what kept the drawing from being read.
    void FormShown();
    void FormClose();
    void Button1Click();  // OK
    void Button2Click();  // Cancel
    void Button3Click();  // load a named settings file
    void Button4Click();  // save one
    void Button5Click();  // select the whole width column
    void Button6Click();  // fill the selected rows' widths

  private:
    void CountEntLtp();
    void ShowFlagsAndWidths();
    KindFlags TickedKinds() const;
    RowTexts WidthCells() const;
    // The named settings file chosen in a dialog that starts at SetFName, if it has the
    // extension ".set"; else the message of a wrong one is told.
    std::optional<std::u16string> ChooseSetFile(SettingsDialog which);

    std::unique_ptr<FormView> view_;
    std::u16string exePath_;
    DrawingView drawing_;
};

}  // namespace linewidth
