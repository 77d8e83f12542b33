// Answers the window's modal windows from a script: each file dialog takes the next answer a
// test queued (a null QString cancels the dialog), and every message is recorded instead of
// shown.
#pragma once

#include <QFileDialog>
#include <QStringList>
#include <deque>
#include <optional>

#include "Prompts.h"

class ScriptedPrompts : public Prompts {
  public:
    void Message(QWidget*, const QString& text) override { messages << text; }

    std::optional<QString> ChooseFile(QFileDialog& dialog) override {
        dialogTitles << dialog.windowTitle();
        dialogFolders << dialog.directory().absolutePath();
        if (answers.empty()) {
            ++unexpectedDialogs;
            return std::nullopt;
        }
        const QString a = answers.front();
        answers.pop_front();
        if (a.isNull()) return std::nullopt;
        return a;
    }

    QStringList messages;
    QStringList dialogTitles;
    QStringList dialogFolders;
    std::deque<QString> answers;
    int unexpectedDialogs = 0;
};
