// SPDX-License-Identifier: GPL-3.0-or-later
// The Edit menu, the text size and the run arguments, and the find and
// replace dialogs' commands (by the search state, core/searchstate.h).
#include <functional>

#include "app/dialogs/findreplacedialog.h"
#include "app/mainwindow.h"
#include "editor/editing/editorsearchtext.h"
#include "editor/sourceeditor.h"
#include "ui_mainwindow.h"

namespace {

// Passes the editor's clipboard, undo and selection commands straight to the editor widget, steps
// its font size between two limits and keeps the run arguments that the Run command later reads.
// For searching, a press in either dialog comes in as a signal, and the handler then pulls the
// texts and options from that dialog. Both dialogs work on one search state and one adapter over
// the editor, so createSearchDialogs has to run before any of the search commands.
QString commandLineArgsText(const QString& commandLineArgs) {
    if (commandLineArgs.isEmpty()) {
        return QStringLiteral("Command line args are unset.");
    }
    return QStringLiteral("Command line args are:\n\n") + commandLineArgs;
}

}  // namespace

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

// Grows by one point up to 22: 21 becomes 22, and at 22 the call does nothing. The keyboard
// shortcuts and the editor's size steps end here too, so the limit holds for them as well.
void TTMainForm::biggerTextmenuItemClick() {
    constexpr int fontMax = 22;
    if (ui->editWin->fontPointSize() < fontMax) {
        applyFontSize(ui->editWin->fontPointSize() + 1);
    }
}

void TTMainForm::smallerTextMenuItemClick() {
    constexpr int fontMin = 8;
    // The lower end mirrors the upper one: 9 becomes 8, and 8 stays.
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
    // No answer keeps the stored arguments. An empty text is an answer and goes on to the check
    // below.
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

// Needs the form to be set up, since the adapter is bound to the editor widget. The window is the
// dialogs' parent, so Qt deletes them with it.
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
    // Reset on each menu command, even with the dialog already open, but not on a press of Find.
    // The state is shared, so this restarts the replace dialog's search as well.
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
    // Replace and Replace All both arrive here; the dialog records which was pressed before it
    // emits, so the request tells them apart.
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
        // A hidden dialog covers nothing, so its old geometry must not count.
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
