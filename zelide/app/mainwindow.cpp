// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <functional>

#include "app/dialogs/findreplacedialog.h"
#include "core/documentfile.h"
#include "core/pathnames.h"
#include "core/regularfile.h"
#include "core/savepolicy.h"
#include "core/settingsfile.h"
#include "core/windowplacement.h"
#include "editor/editing/editorsearchtext.h"
#include "editor/sourceeditor.h"
#include "platform/desktop.h"
#include "ui_mainwindow.h"

TTMainForm* TMainForm = nullptr;

namespace {

const QString STARTERPROGRAM = QStringLiteral("print \"hello World\"\r\n");

const QString CHOOSEINTRO = QStringLiteral(
    "When the following window appears, browse to the  zelmar.exe   file\r\n\r\n"
    "  and click \"open\".  \r\n\r\nDo you wish to continue?");

// The design's sizes at 120 dpi, in Qt's device-independent pixels.
constexpr int designLeft = 298;
constexpr int designTop = 86;
constexpr int designEditorPane = 576;
constexpr int designMessagePane = 142;
// What a window manager's frame is taken to add before the window is shown
// and the real frame is known: a title bar and thin borders.
constexpr QMargins assumedFrame(4, 30, 4, 4);

// msg with name in place of its "%s".
QString withName(const QString& msg, const QString& name) {
    const qsizetype at = msg.indexOf(QStringLiteral("%s"));
    return msg.left(at) + name + msg.mid(at + 2);
}

bool isZelmarName(const QString& path) {
    return fileNamePart(path).toLower().contains(QStringLiteral("zelmar"));
}

QString chosenSystemText(const QString& path) {
    return QStringLiteral("This program will now make use of this Zelmar system: \r\n\r\n") + path +
           QStringLiteral(
               "\r\n\r\n   -  configuration completed.\r\n"
               "Re-run zelide for the change to take effect.\r\n\r\n"
               "Important:   you MUST read the  help info before using the pretty "
               "printer.");
}

QString currentSystemText(const QString& zelCompiler) {
    if (zelCompiler.isEmpty()) {
        return QStringLiteral("This program has not been informed about an Zelmar System.");
    }
    return QStringLiteral("This program will use this Zelmar system:\r\n          ") + zelCompiler +
           QStringLiteral("\r\n ");
}

QString textLimitText(qsizetype textLimit) {
    return QStringLiteral("The editor holds at most %1 bytes of text.").arg(textLimit);
}

QString commandLineArgsText(const QString& commandLineArgs) {
    if (commandLineArgs.isEmpty()) {
        return QStringLiteral("Command line args are unset.");
    }
    return QStringLiteral("Command line args are:\n\n") + commandLineArgs;
}

}  // namespace

TTMainForm::TTMainForm(UserDialogs& dialogs, Desktop& desktop, QWidget* parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::TTMainForm>()),
      m_dialogs(dialogs),
      m_desktop(desktop),
      m_steps(dialogs, desktop) {
    ui->setupUi(this);
    applyDesignGeometry();
    // The dialogs' settings are part of the form description.
    OpenDialog.filter = property("OpenDialogFilter").toString();
    SaveDialog.filter = property("SaveDialogFilter").toString();
    OpenDialogExe.filter = property("OpenDialogExeFilter").toString();
    addMenuKeys();
    addTextSizeKeys();
    createSearchDialogs();
    connect(ui->editWin, &SourceEditor::filesDropped, this, &TTMainForm::openDroppedFiles);
    connect(ui->editWin, &SourceEditor::textLimitReached, this, [this] {
        m_dialogs.showMessage(MessageKind::Warning, APPNAME,
                              textLimitText(ui->editWin->textLimit()) +
                                  QStringLiteral("\r\nWhat would have made it longer was not put "
                                                 "in."));
    });
    FormCreate();
    // Keys typed as soon as the window appears go into the program.
    ui->editWin->setFocus();
}

TTMainForm::~TTMainForm() = default;

SourceEditor* TTMainForm::editWin() const {
    return ui->editWin;
}

QListWidget* TTMainForm::errorListBox() const {
    return ui->errorListBox;
}

TTMainForm::State TTMainForm::state() const {
    return {fileNameWithPath, commandLineArgs, zelCompiler,
            IDEDirectory,     initialUserDir,  searchState};
}

// The design's place and size where the screen has room for them; on a
// smaller screen (or a large scale factor) the window is fitted to it, and
// the message list keeps its share of the work area.
void TTMainForm::applyDesignGeometry() {
    const int menuHeight = ui->MainMenu1->sizeHint().height();
    // The form gives the client area's size; the menu bar comes on top of it.
    const QSize designClient(width(), height() + menuHeight);
    const WindowPlacement placement = placeWindow(QPoint(designLeft, designTop), designClient,
                                                  screen()->availableGeometry(), assumedFrame);
    resize(placement.clientSize);
    move(placement.framePosition);
    const int aroundPanes =
        menuHeight + ui->Panel1->minimumHeight() + ui->PairSplitter1->handleWidth();
    ui->PairSplitter1->setSizes(
        {designEditorPane, messagePaneHeight(designMessagePane, designClient.height() - aroundPanes,
                                             placement.clientSize.height() - aroundPanes)});
}

// The menus from the keyboard: Alt with a menu's first letter (the form's
// captions), and F10 as on other desktops.
void TTMainForm::addMenuKeys() {
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this,
            [this] { ui->MainMenu1->setActiveAction(ui->MainMenu1->actions().constFirst()); });
}

// The keys and the wheel that change the text's size elsewhere change it
// here as Bigger Text and Smaller Text do: the text has one size.
void TTMainForm::addTextSizeKeys() {
    const auto addKey = [this](QKeyCombination key, void (TTMainForm::*command)()) {
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, command);
    };
    addKey(Qt::CTRL | Qt::Key_Plus, &TTMainForm::biggerTextmenuItemClick);
    addKey(Qt::CTRL | Qt::Key_Equal, &TTMainForm::biggerTextmenuItemClick);
    addKey(Qt::CTRL | Qt::Key_Minus, &TTMainForm::smallerTextMenuItemClick);
    connect(ui->editWin, &SourceEditor::textSizeStepped, this, [this](int step) {
        step > 0 ? biggerTextmenuItemClick() : smallerTextMenuItemClick();
    });
}

void TTMainForm::FormCreate() {
    ClearEditWin();
    ui->editWin->SendScintilla(QsciScintillaBase::SCI_HIDESELECTION, false);
    zelCompiler.clear();
    IDEDirectory = m_desktop.currentDirectory();
    fileNameWithPath.clear();
    commandLineArgs.clear();
    loadSettings();
}

void TTMainForm::FormCloseQuery(bool& CanClose) {
    CanClose = OKtoCloseCurrentDoc();
}

void TTMainForm::closeEvent(QCloseEvent* event) {
    bool CanClose = true;
    FormCloseQuery(CanClose);
    event->setAccepted(CanClose);
}

// ---- Documents ----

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

// What Open does once a file is chosen. A file that cannot be read changes
// nothing, the message list included.
void TTMainForm::openFile(const QString& path) {
    DecodedDocument document;
    if (!readDocument(path, document)) {
        return;
    }
    ui->errorListBox->clear();
    ui->editWin->loadDocument(std::move(document));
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

// ---- Editing, text size and run arguments ----

void TTMainForm::cutMenuItemClick() {
    ui->editWin->cut();
}

void TTMainForm::copyMenuItemClick() {
    ui->editWin->copy();
}

void TTMainForm::pasteMenuItemClick() {
    ui->editWin->paste();
}

void TTMainForm::undoMenuItemClick() {
    ui->editWin->undo();
}

void TTMainForm::selectAllMenuClick() {
    ui->editWin->selectAll();
}

void TTMainForm::biggerTextmenuItemClick() {
    constexpr int fontMax = 22;
    if (ui->editWin->fontPointSize() < fontMax) {
        applyFontSize(ui->editWin->fontPointSize() + 1);
    }
}

void TTMainForm::smallerTextMenuItemClick() {
    constexpr int fontMin = 8;
    if (ui->editWin->fontPointSize() > fontMin) {
        applyFontSize(ui->editWin->fontPointSize() - 1);
    }
}

void TTMainForm::applyFontSize(int points) {
    ui->editWin->setFontPointSize(points);
    ui->editWin->setFocus();
}

void TTMainForm::setCommandLineArgsClickClick() {
    const std::optional<QString> args =
        m_dialogs.askText(QStringLiteral("Enter Command-Line Args"),
                          QStringLiteral("Enter command-line args"), commandLineArgs);
    if (!args) {
        return;
    }
    // Told now rather than at the next Run, which could not use them.
    if (const QString problem = runArgumentsProblem(*args); !problem.isEmpty()) {
        m_dialogs.showMessage(MessageKind::Error, APPNAME,
                              problem + QStringLiteral("\r\nThe run arguments were not changed."));
        return;
    }
    commandLineArgs = *args;
}

void TTMainForm::showCommLineArgsMenuClick() {
    m_steps.showMessage(commandLineArgsText(commandLineArgs));
}

// ---- The interpreter setting ----

void TTMainForm::loadSettings() {
    if (!m_steps.changeDirectory(IDEDirectory)) {
        return;
    }
    const QString settingsPath = joinPath(IDEDirectory, QString::fromLatin1(SETTINGSFILENAME));
    if (!QFileInfo::exists(settingsPath)) {
        return;
    }
    QByteArray bytes;
    const QString reason = readRegularFile(settingsPath, settingsFileSizeLimit, bytes);
    if (!reason.isEmpty()) {
        m_steps.showFailure(QStringLiteral("Cannot read"), settingsPath, reason);
        return;
    }
    const ZelSettings settings = parseSettings(bytes);
    zelCompiler = settings.zelCompiler;
    initialUserDir = settings.initialUserDir;
    OpenDialog.initialDir = initialUserDir;
    SaveDialog.initialDir = initialUserDir;
}

void TTMainForm::ChooseZelInterpClick() {
    if (m_dialogs.askQuestion(APPNAME, CHOOSEINTRO, QuestionButtons::YesNo) != Answer::Yes) {
        return;
    }
    OpenDialogExe.fileName.clear();
    OpenDialogExe.title = QStringLiteral("Selecting Zelmar  interpreter .exe file");
    const std::optional<QString> chosen = m_dialogs.chooseFileToOpen(OpenDialogExe);
    if (!chosen) {
        return;
    }
    if (!isZelmarName(*chosen)) {
        m_steps.showMessage(QStringLiteral("Error - you did not choose zelmar   "));
        return;
    }
    zelCompiler = *chosen;
    m_steps.showMessage(chosenSystemText(zelCompiler));
    saveSettings();
}

void TTMainForm::saveSettings() {
    if (!m_steps.changeDirectory(IDEDirectory)) {
        return;
    }
    const QString settingsPath = joinPath(IDEDirectory, QString::fromLatin1(SETTINGSFILENAME));
    const QString reason = writeSettingsFile(settingsPath, zelCompiler);
    if (!reason.isEmpty()) {
        m_steps.showFailure(QStringLiteral("Cannot write"), settingsPath, reason);
    }
}

void TTMainForm::ShowChosenInterpClick() {
    m_steps.showMessage(currentSystemText(zelCompiler));
}

// ---- Find and replace ----

void TTMainForm::createSearchDialogs() {
    FindDialog1 = new FindReplaceDialog(SearchDialog::Find, this);
    FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
    ReplaceDialog1 = new FindReplaceDialog(SearchDialog::Replace, this);
    ReplaceDialog1->setObjectName(QStringLiteral("ReplaceDialog1"));
    connect(FindDialog1, &FindReplaceDialog::findPressed, this, &TTMainForm::FindDialog1Find);
    connect(ReplaceDialog1, &FindReplaceDialog::findPressed, this, &TTMainForm::ReplaceDialog1Find);
    connect(ReplaceDialog1, &FindReplaceDialog::replacePressed, this,
            &TTMainForm::ReplaceDialog1Replace);
    m_searchText = std::make_unique<EditorSearchText>(*ui->editWin);
}

void TTMainForm::findMenuItemClick() {
    searchState.fPos = 0;
    FindDialog1->showBeside(*this, *ui->editWin);
}

void TTMainForm::replaceMenuItemClick() {
    searchState.fPos = 0;
    ReplaceDialog1->showBeside(*this, *ui->editWin);
}

void TTMainForm::FindDialog1Find() {
    searchStep(searchState, *m_searchText, FindDialog1->request(),
               std::bind_front(&TTMainForm::showSearchMessage, this));
    keepFoundTextInSight();
}

void TTMainForm::ReplaceDialog1Find() {
    searchStep(searchState, *m_searchText, ReplaceDialog1->request(),
               std::bind_front(&TTMainForm::showSearchMessage, this));
    keepFoundTextInSight();
}

void TTMainForm::ReplaceDialog1Replace() {
    replaceCommand(searchState, *m_searchText, ReplaceDialog1->request(),
                   std::bind_front(&TTMainForm::showSearchMessage, this));
}

// The dialogs stay open over the editor where the screen has no room beside
// it: what a search found must not hide under them.
void TTMainForm::keepFoundTextInSight() {
    if (!searchState.found) {
        return;
    }
    std::vector<QRect> dialogs;
    for (const FindReplaceDialog* dialog : {FindDialog1, ReplaceDialog1}) {
        if (dialog->isVisible()) {
            dialogs.push_back(dialog->frameGeometry());
        }
    }
    ui->editWin->scrollSelectionClearOf(dialogs);
}

void TTMainForm::showSearchMessage(const SearchMessage& message) {
    m_dialogs.showMessage(message.warning ? MessageKind::Warning : MessageKind::Information,
                          message.caption, message.text);
}
