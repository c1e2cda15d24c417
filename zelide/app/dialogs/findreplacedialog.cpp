// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogs/findreplacedialog.h"

#include <QScreen>

#include "core/window/windowplacement.h"

#include "ui_findreplacedialog.h"

namespace {

// The replace dialog comes up lower than the find dialog, so both can be open.
constexpr int kReplaceDialogDrop = 200;

}  // namespace

FindReplaceDialog::FindReplaceDialog(SearchDialog kind, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FindReplaceDialog>()), m_kind(kind) {
    ui->setupUi(this);
    const bool replaces = kind == SearchDialog::Replace;
    setWindowTitle(replaces ? QStringLiteral("Replace") : QStringLiteral("Find"));
    ui->textsLayout->setRowVisible(ui->replaceEdit, replaces);
    ui->replaceButton->setVisible(replaces);
    ui->replaceAllButton->setVisible(replaces);
    connect(ui->findButton, &QPushButton::clicked, this,
            [this] { press(false, &FindReplaceDialog::findPressed); });
    connect(ui->replaceButton, &QPushButton::clicked, this,
            [this] { press(false, &FindReplaceDialog::replacePressed); });
    connect(ui->replaceAllButton, &QPushButton::clicked, this,
            [this] { press(true, &FindReplaceDialog::replacePressed); });
}

FindReplaceDialog::~FindReplaceDialog() = default;

SearchRequest FindReplaceDialog::request() const {
    return {m_kind, ui->findEdit->text(), ui->replaceEdit->text(), ui->matchCaseBox->isChecked(),
            m_replaceAll};
}

void FindReplaceDialog::showBeside(const QWidget& window, const QWidget& editor) {
    if (!m_placed) {
        placeBeside(window, editor);
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    ui->findEdit->setFocus();
    ui->findEdit->selectAll();
}

// Beside the window where the screen has room, else over the editor's right
// edge, below the bar; later the dialog stays where the user puts it. Its
// frame is taken to be as wide as the window's.
void FindReplaceDialog::placeBeside(const QWidget& window, const QWidget& editor) {
    adjustSize();
    const QSize outer = size() + window.frameGeometry().size() - window.size();
    const QRect editorArea(editor.mapToGlobal(QPoint(0, 0)), editor.size());
    const int drop = m_kind == SearchDialog::Replace ? kReplaceDialogDrop : 0;
    move(searchDialogPosition(window.frameGeometry(), editorArea, outer,
                              window.screen()->availableGeometry(), drop));
}

// The replace-all option records which button was pressed last.
void FindReplaceDialog::press(bool replaceAll, void (FindReplaceDialog::*pressed)()) {
    m_replaceAll = replaceAll;
    emit(this->*pressed)();
}
