// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The find and replace dialogs, and what the commands read of the one whose
// button was pressed. Widget-free.

enum class SearchDialog { Find, Replace };

struct SearchRequest {
    SearchDialog dialog = SearchDialog::Find;
    QString findText;
    QString replaceText;  // the replace dialog's
    bool matchCase = false;
    bool replaceAll = false;  // set by the replace dialog's Replace All button
};
