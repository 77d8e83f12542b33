// The line width changer's one window: the entity kinds to change, the 49 line types with their
// counts and new widths, the fill buttons, OK, Cancel and the named settings files. The window
// shows and forwards; the decisions are made by the code in core/.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "DrawingFile.h"
#include "JwwGaibu.h"
#include "RowValues.h"
#include "Settings.h"

class QCheckBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Prompts;
class TStringGrid;

// The settings fields (Fmx, Fmy, JWWchk, JWWwid, SetFName) are the window's own, inherited
// from linewidth::Settings.
class TForm1 : public QWidget, public linewidth::Settings {
    Q_OBJECT
  public:
    // exePath stands for the running executable: its folder holds JWC_TEMP.TXT and its name
    // with ".dat" the settings file. prompts answers the modal windows; nullptr shows real
    // ones.
    explicit TForm1(const QString& exePath, Prompts* prompts = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    QFrame* Panel1;
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    TStringGrid* StringGrid1;
    QPushButton* Button5;
    QLineEdit* Edit1;
    QPushButton* Button6;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* LabelM;
    QFrame* Panel2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QFileDialog* OpenDialog2;
    QFileDialog* SaveDialog2;

    std::u16string ExeDir;          // the executable's folder, with its trailing separator
    std::u16string DatFile;         // the per-executable settings file
    bool OKflag = false;            // OK was accepted: the drawing is rewritten at close
    linewidth::RowValues JWWnum{};  // lines, circles and arcs per grid row
    std::unique_ptr<TJGdata> JG;    // the drawing, from FormShow to FormClose
    // The drawing could not be read or, after OK, not written: it is as the host wrote it, and
    // the program ends with status 1.
    bool Failed = false;

    void OpenDatFile(const std::u16string& path);
    void SaveDatFile(const std::u16string& path);
    void RunGaibuProc();

  public slots:
    void FormShow();
    void FormClose();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CountEntLtp();
    void ShowFlagsAndWidths();
    linewidth::KindFlags TickedKinds() const;
    linewidth::RowTexts WidthCells() const;
    void SelectWidthCell(int32_t row);
    void Tell(std::u16string_view text);

    QString exePath_;
    std::unique_ptr<Prompts> ownPrompts_;
    Prompts* prompts_;
    linewidth::DrawingView drawing_;
    bool shown_ = false;
    bool closed_ = false;
};
