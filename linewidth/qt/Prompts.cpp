/*
 * Runs each prompt with exec(), so the caller waits until the user has answered.
 */
#include "Prompts.h"

#include <QFileDialog>
#include <QMessageBox>

void ModalPrompts::Message(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, parent ? parent->windowTitle() : QString(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

std::optional<QString> ModalPrompts::ChooseFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // An accepted dialog without a file counts as cancelled.
    if (files.isEmpty()) return std::nullopt;
    return files.front();
}
