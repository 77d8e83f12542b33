// The modal windows the main window opens: its message box and its two file dialogs. The
// window asks through this interface, so that a program without a user (a test) can answer.
#pragma once

#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

class Prompts {
  public:
    virtual ~Prompts() = default;
    // A modal message box with the one OK button; returns once it is dismissed.
    virtual void Message(QWidget* parent, const QString& text) = 0;
    // Shows the prepared dialog modally: the chosen file's full path, nothing when cancelled.
    virtual std::optional<QString> ChooseFile(QFileDialog& dialog) = 0;
};

// The real modal windows.
class ModalPrompts : public Prompts {
  public:
    void Message(QWidget* parent, const QString& text) override;
    std::optional<QString> ChooseFile(QFileDialog& dialog) override;
};
