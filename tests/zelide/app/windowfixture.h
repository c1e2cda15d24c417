// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A main window with scripted seams, an IDE folder and a folder for
// documents, both temporary.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "app/mainwindow.h"
#include "editor/sourceeditor.h"
#include "fakeseams.h"
#include "qtprinting.h"

class QAction;

// A control of the window's form, found by its object name; a missing one
// fails the test.
template <class Control>
Control* formControl(const QWidget& window, const char* name) {
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << "no control named " << name;
    return control;
}

class WindowTest : public ::testing::Test {
protected:
    WindowTest();

    // Creates the window, which runs its start-up sequence.
    TTMainForm& start();
    // Shows the window and waits until it is active, for focus checks.
    void showActive();

    // A menu item of the started window, by its object name.
    QAction* menuItem(const char* name) const;

    // Native paths inside the IDE folder and the documents folder.
    QString idePath(const QString& name) const;
    QString docPath(const QString& name) const;

    static void writeFile(const QString& path, const QByteArray& bytes);
    static QByteArray readFile(const QString& path);

    // Types at the end of the editor's text, as the user would.
    void typeText(const QString& text);
    // The same for any characters, one key press each, as a keyboard sends them.
    void typeCharacters(const QString& text);
    QByteArray editorText() const;

    // Opens the file through File > Open, then forgets the dialogs shown.
    void openDocument(const QString& path);
    // Tools > Choose Zelmar System, answered with `path`; then forgets the
    // dialogs shown and the change of folder.
    void chooseInterpreter(const QString& path);
    // Tools > Set Command-Line Args..., answered with `args`, the same way.
    void setRunArguments(const QString& args);

    QTemporaryDir m_ideFolder;
    QTemporaryDir m_documents;
    FakeUserDialogs m_dialogs;
    FakeDesktop m_desktop;
    std::unique_ptr<TTMainForm> m_window;
};
