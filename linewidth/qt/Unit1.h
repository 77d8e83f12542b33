// The line width changer's one window: the entity kinds to change, the 49 line types with their
// counts and new widths, the fill buttons, OK, Cancel and the named settings files. The window
// builds and shows; the flow and its decisions are core/'s FormFlow.
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "FormFlow.h"
#include "FormView.h"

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
class TForm1 : public QWidget, public linewidth::FormView, public linewidth::FormFlow {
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

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // linewidth::FormView
    void SetCell(int32_t row, int32_t col, std::u16string_view text) override;
    std::u16string Cell(int32_t row, int32_t col) const override;
    void CommitEdit() override;
    void SetCurrentCell(int32_t row, int32_t col, bool focus) override;
    std::pair<int32_t, int32_t> SelectedRows() const override;
    void SelectCells(int32_t top, int32_t left, int32_t bottom, int32_t right) override;
    bool Ticked(int kind) const override;
    void SetTicked(int kind, bool ticked) override;
    void SetKindCaption(int kind, std::u16string_view text) override;
    std::u16string FillText() const override;
    void SetFillText(std::u16string_view text) override;
    void SetStatus(std::u16string_view text) override;
    void SetOkEnabled(bool enabled) override;
    void Tell(std::u16string_view text) override;
    std::optional<std::u16string> ChooseFile(linewidth::SettingsDialog which,
                                             std::u16string_view folder,
                                             std::u16string_view name) override;
    int32_t FrameWidth() const override;
    int32_t Dpi() const override;
    std::vector<linewidth::ScreenRect> WorkAreas() const override;
    void MoveTo(linewidth::Point at) override;
    linewidth::Point Position() const override;
    void CloseWindow() override;

    QCheckBox* Box(int kind) const;

    std::unique_ptr<Prompts> ownPrompts_;
    Prompts* prompts_;
    bool shown_ = false;
    bool closed_ = false;
};
