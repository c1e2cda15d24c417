// SPDX-License-Identifier: GPL-3.0-or-later
// zelide: the Zelmar development environment. Reads no command line of its
// own; its folder is the working directory it was started in.

#include <QApplication>
#include <QIcon>

#include "app/mainwindow.h"
#include "platform/desktop.h"
#include "platform/userdialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zelide.png")));
    QtUserDialogs dialogs;
    QtDesktop desktop;
    TTMainForm window(dialogs, desktop);
    TMainForm = &window;
    window.show();
    return QApplication::exec();
}
