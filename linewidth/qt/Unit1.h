// The line width changer's one window: the entity kinds to change, the 49 line types with their
// counts and new widths, the fill buttons, OK, Cancel and the named settings files. The window
// builds and shows; the flow and its decisions are core/'s FormFlow.
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "FormFlow.h"

class QCheckBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Prompts;
class TStringGrid;

// The tool's state and handlers (FormShow, FormClose, Button1Click to Button6Click, the
// settings fields) are inherited from linewidth::FormFlow.
class TForm1 : public QWidget, public linewidth::FormFlow {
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
    // The settings files' dialogs, made on their first use: a file dialog reads the folders and
    // the file types' icons as it is made, which took two thirds of the window's start on X.
    QFileDialog* FileDialog(linewidth::SettingsDialog which);
    QFileDialog* OpenDialog2 = nullptr;
    QFileDialog* SaveDialog2 = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    class View;  // the flow's view of the controls

    std::unique_ptr<Prompts> ownPrompts_;
    Prompts* prompts_;
    bool shown_ = false;
    bool closed_ = false;
};
