// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/userdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// Texts carry CR LF line breaks; the box wants one character per break.
QString displayText(const QString& text) {
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Information:
            return QMessageBox::Information;
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Plain:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(QuestionButtons buttons) {
    return buttons == QuestionButtons::YesNo
               ? QMessageBox::Yes | QMessageBox::No
               : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
}

int answerOf(const QMessageBox& box) {
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes:
            return answerYes;
        case QMessageBox::No:
            return answerNo;
        case QMessageBox::Cancel:
        case QMessageBox::NoButton:
            return answerCancel;
        default:
            return answerOther;
    }
}

QString startPath(const FileDialogSetup& setup) {
    if (setup.initialDir.isEmpty()) {
        return setup.fileName;
    }
    return setup.fileName.isEmpty() ? setup.initialDir
                                    : QDir(setup.initialDir).filePath(setup.fileName);
}

std::optional<QString> chosenPath(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(path);
}

}  // namespace

int QtUserDialogs::askQuestion(const QString& title, const QString& text, QuestionButtons buttons) {
    QMessageBox box(QMessageBox::Question, title, displayText(text), buttonsOf(buttons),
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.exec();
    return answerOf(box);
}

void QtUserDialogs::showMessage(MessageKind kind, const QString& title, const QString& text) {
    QMessageBox box(iconOf(kind), title, displayText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<QString> QtUserDialogs::chooseFileToOpen(const FileDialogSetup& setup) {
    return chosenPath(QFileDialog::getOpenFileName(QApplication::activeWindow(), setup.title,
                                                   startPath(setup), setup.filter));
}

std::optional<QString> QtUserDialogs::chooseFileToSave(const FileDialogSetup& setup) {
    return chosenPath(QFileDialog::getSaveFileName(QApplication::activeWindow(), setup.title,
                                                   startPath(setup), setup.filter, nullptr,
                                                   QFileDialog::DontConfirmOverwrite));
}

std::optional<QString> QtUserDialogs::askText(const QString& title, const QString& prompt,
                                              const QString& text) {
    bool accepted = false;
    QString edited = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                           QLineEdit::Normal, text, &accepted);
    if (!accepted) {
        return std::nullopt;
    }
    return edited;
}
