// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu and what it shares with the tools: the document's name and
// title, the close check and the saves (by the save policy, core/savepolicy.h),
// New, Open, a dropped file, and reading a document's file.
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/mainwindow.h"
#include "core/files/documentfile.h"
#include "core/files/pathnames.h"
#include "core/files/regularfile.h"
#include "core/window/savepolicy.h"
#include "editor/sourceeditor.h"
#include "ui_mainwindow.h"

namespace {

const QString notEnoughMemory =
    QStringLiteral("Not enough memory to hold it; the text in the editor is as it was");

const QString STARTERPROGRAM = QStringLiteral("print \"hello World\"\r\n");

// msg with name in place of its "%s".
QString withName(const QString& msg, const QString& name) {
    const qsizetype at = msg.indexOf(QStringLiteral("%s"));
    return msg.left(at) + name + msg.mid(at + 2);
}

QString textLimitText(qsizetype textLimit) {
    return QStringLiteral("The editor holds at most %1 bytes of text.").arg(textLimit);
}

}  // namespace

void TTMainForm::SetFileName(const QString& fn) {
    fileNameWithPath = fn;
    setWindowTitle(QStringLiteral("%1 : [%2]").arg(APPNAME, fileNamePart(fn)));
}

void TTMainForm::ClearEditWin() {
    ui->editWin->clearDocument();
    SetFileName(QString());
}

Answer TTMainForm::ConfirmFileSave(const QString& fn, const QString& msg) {
    return m_dialogs.askQuestion(APPNAME, withName(msg, fileNamePart(fn)),
                                 QuestionButtons::YesNoCancel);
}

// The window's side of the save policy: its questions, its save dialog, its
// editor and its name.
class TTMainForm::DocumentSaving final : public SaveSteps {
public:
    explicit DocumentSaving(TTMainForm& window) : m_window(window) {}

    Answer askToSaveChanges(const QString& fileName) override {
        return m_window.ConfirmFileSave(fileName, FILESAVEMSG);
    }
    std::optional<QString> chooseNameToSave() override {
        return m_window.chooseDocumentFile(m_window.SaveDialog, &UserDialogs::chooseFileToSave);
    }
    bool fileExists(const QString& path) override { return QFileInfo::exists(path); }
    Answer askToOverwrite(const QString& path) override {
        return m_window.ConfirmFileSave(path, FILEOVERWRITEMSG);
    }
    bool encodingHoldsTheText() override {
        return encodingHolds(editor().documentFormat(), editor().editorText());
    }
    Answer askToSaveAsUtf8(const QString& path) override {
        return m_window.m_dialogs.askQuestion(
            APPNAME, withName(FILEENCODINGMSG, fileNamePart(path)), QuestionButtons::YesNo);
    }
    bool writeDocument(const QString& path, bool asUtf8) override {
        DocumentFormat format = editor().documentFormat();
        format.utf8 = format.utf8 || asUtf8;
        const QString reason = writeDocumentFile(path, editor().editorText(), format);
        if (!reason.isEmpty()) {
            m_window.m_steps.showFailure(QStringLiteral("Cannot write"), path, reason);
            return false;
        }
        editor().setDocumentFormat(format);
        editor().markSaved();
        return true;
    }
    void nameDocument(const QString& path) override { m_window.SetFileName(path); }

private:
    SourceEditor& editor() { return *m_window.ui->editWin; }

    TTMainForm& m_window;
};

bool TTMainForm::DoSaveFile() {
    DocumentSaving saving(*this);
    return fileNameWithPath.isEmpty() || writeDocumentTo(fileNameWithPath, saving);
}

Answer TTMainForm::SaveFile() {
    DocumentSaving saving(*this);
    return saveFile(documentState(), saving);
}

Answer TTMainForm::SaveFileAs(const QString& nameToShow) {
    if (!nameToShow.isEmpty()) {
        SaveDialog.fileName = nameToShow;
    }
    DocumentSaving saving(*this);
    return saveFileAs(saving);
}

bool TTMainForm::OKtoCloseCurrentDoc() {
    DocumentSaving saving(*this);
    return okToCloseCurrentDoc(documentState(), saving);
}

// An unnamed document is given up silently only while it holds nothing typed:
// no text, or New's starter program.
DocumentState TTMainForm::documentState() const {
    const QByteArrayView text = ui->editWin->editorText();
    return {fileNameWithPath, ui->editWin->isDocumentModified(),
            !text.isEmpty() && text != QByteArrayView(STARTERPROGRAM.toUtf8())};
}

void TTMainForm::newFileClickClick() {
    if (!OKtoCloseCurrentDoc()) {
        return;
    }
    SetFileName(QString());
    ui->editWin->clearDocument();
    ui->editWin->setFocus();
    ui->editWin->setDocumentModified(true);
    ui->editWin->replaceWholeText(STARTERPROGRAM.toUtf8());
}

void TTMainForm::openMenuItemClick() {
    if (!OKtoCloseCurrentDoc()) {
        return;
    }
    const std::optional<QString> chosen =
        chooseDocumentFile(OpenDialog, &UserDialogs::chooseFileToOpen);
    if (chosen) {
        openFile(*chosen);
    }
}

// Without a start folder from "zel.ini" the dialogs start near the learner's
// work, not in the editor's own folder.
std::optional<QString> TTMainForm::chooseDocumentFile(
    const FileDialogSetup& dialog,
    std::optional<QString> (UserDialogs::*choose)(const FileDialogSetup&)) {
    FileDialogSetup setup = dialog;
    setup.initialDir =
        dialogStartFolder(dialog.initialDir, fileNameWithPath, m_lastChosenFile, QDir::homePath());
    std::optional<QString> chosen = (m_dialogs.*choose)(setup);
    if (chosen) {
        m_lastChosenFile = *chosen;
    }
    return chosen;
}

// What Open does once a file is chosen. A file that cannot be read or held
// changes nothing, the message list included.
void TTMainForm::openFile(const QString& path) {
    DecodedDocument document;
    if (!readDocument(path, document)) {
        return;
    }
    if (ui->editWin->loadDocument(std::move(document)) != SourceEditor::LoadEnd::Loaded) {
        m_steps.showFailure(QStringLiteral("Cannot open"), path, notEnoughMemory);
        return;
    }
    ui->errorListBox->clear();
    SetFileName(path);
    ui->editWin->setFocus();
    ui->editWin->setDocumentModified(true);
}

// One file dropped on the editor opens as Open would open it.
void TTMainForm::openDroppedFiles(const QList<QUrl>& urls) {
    if (urls.size() != 1 || !urls.constFirst().isLocalFile()) {
        m_steps.showMessage(QStringLiteral("Drop one file to open it: one program at a time."));
        return;
    }
    const QString path = QDir::toNativeSeparators(urls.constFirst().toLocalFile());
    if (QFileInfo(path).isDir()) {
        m_steps.showMessage(QStringLiteral("This is a folder; drop a file to open it:\r\n") + path);
        return;
    }
    if (OKtoCloseCurrentDoc()) {
        openFile(path);
    }
}

// A document's file, decoded as the editor holds it, or the reason why not,
// reported.
bool TTMainForm::readDocument(const QString& path, DecodedDocument& document) {
    QByteArray bytes;
    QString reason = readRegularFile(path, ui->editWin->textLimit(), bytes);
    if (reason.isEmpty()) {
        try {
            document = decodeDocumentBytes(std::move(bytes));
        } catch (const std::bad_alloc&) {
            reason = QStringLiteral("Not enough memory to read it");
        }
    }
    if (reason.isEmpty() && !ui->editWin->canHold(document.editorBytes.size())) {
        reason = textLimitText(ui->editWin->textLimit());
    }
    if (!reason.isEmpty()) {
        m_steps.showFailure(QStringLiteral("Cannot read"), path, reason);
        return false;
    }
    return true;
}

void TTMainForm::saveMenuItemClick() {
    SaveFile();
}

void TTMainForm::saveAsMenuItemClick() {
    SaveFileAs(QString());
}

void TTMainForm::exitMenuItemClick() {
    close();
}

void TTMainForm::tellTextLimitReached() {
    m_dialogs.showMessage(MessageKind::Warning, APPNAME,
                          textLimitText(ui->editWin->textLimit()) +
                              QStringLiteral("\r\nWhat would have made it longer was not put in."));
}
