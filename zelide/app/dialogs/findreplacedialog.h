// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The find and replace dialogs: they stay open beside the main window, keep
// their texts and Match case while the program runs, and tell the window
// when a button is pressed. The window reads what it needs then.

#include <QDialog>
#include <memory>

#include "core/search/searchrequest.h"

namespace Ui {
class FindReplaceDialog;
}

class FindReplaceDialog : public QDialog {
    Q_OBJECT

public:
    // The find dialog has no replacement and no replace buttons.
    FindReplaceDialog(SearchDialog kind, QWidget* parent);
    ~FindReplaceDialog() override;

    // The texts and options as they stand; the replace-all option tells
    // which of the replace dialog's buttons was pressed last.
    SearchRequest request() const;

    // Shows the dialog without waiting and puts it in front, ready for a
    // search text. The first time it comes up beside the window, or where it
    // covers the least of it.
    void showBeside(const QWidget& window, const QWidget& editor);

signals:
    void findPressed();
    // Replace and Replace All.
    void replacePressed();

private:
    void placeBeside(const QWidget& window, const QWidget& editor);
    void press(bool replaceAll, void (FindReplaceDialog::*pressed)());

    std::unique_ptr<Ui::FindReplaceDialog> ui;
    SearchDialog m_kind;
    bool m_replaceAll = false;
    bool m_placed = false;
};
