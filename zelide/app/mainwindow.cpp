// SPDX-License-Identifier: GPL-3.0-or-later
// The window itself: its form, its place on the screen, its keys, its
// start-up and the check before it closes. The commands are in commands/.
#include "app/mainwindow.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>

#include "app/dialogs/findreplacedialog.h"
#include "core/window/windowplacement.h"
#include "editor/editing/editorsearchtext.h"
#include "editor/sourceeditor.h"
#include "platform/desktop.h"
#include "ui_mainwindow.h"

TTMainForm* TMainForm = nullptr;

namespace {

// The design's sizes at 120 dpi, in Qt's device-independent pixels.
constexpr int designLeft = 298;
constexpr int designTop = 86;
constexpr int designEditorPane = 576;
constexpr int designMessagePane = 142;
// What a window manager's frame is taken to add before the window is shown
// and the real frame is known: a title bar and thin borders.
constexpr QMargins assumedFrame(4, 30, 4, 4);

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
    connect(ui->editWin, &SourceEditor::textLimitReached, this, &TTMainForm::tellTextLimitReached);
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
    // The height the window's layout gives the menu bar (on Windows a pixel
    // more than its size hint). The form gives the client area's size; the
    // menu bar comes on top of it.
    const int menuHeight = ui->MainMenu1->heightForWidth(width());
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
