// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window as a user meets it, written out as text to compare with a
// golden description as a whole: its title and client area, its menus with
// their captions and shortcuts, every named control with its place, caption
// and the settings that shape what it does, and the bindings of the form.

#include <QString>

class QWidget;

// `form` is the form description the window was built from.
QString describeWindow(const QWidget& window, const QString& form);
