// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTest>

WindowTest::WindowTest() {
    m_desktop.current = QDir::toNativeSeparators(m_ideFolder.path());
}

TTMainForm& WindowTest::start() {
    m_window = std::make_unique<TTMainForm>(m_dialogs, m_desktop);
    return *m_window;
}

void WindowTest::showActive() {
    m_window->show();
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
}

QAction* WindowTest::menuItem(const char* name) const {
    return formControl<QAction>(*m_window, name);
}

QString WindowTest::idePath(const QString& name) const {
    return QDir::toNativeSeparators(m_ideFolder.filePath(name));
}

QString WindowTest::docPath(const QString& name) const {
    return QDir::toNativeSeparators(m_documents.filePath(name));
}

void WindowTest::writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray WindowTest::readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WindowTest::typeText(const QString& text) {
    SourceEditor& editor = *m_window->editWin();
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(&editor, text);
}

void WindowTest::typeCharacters(const QString& text) {
    SourceEditor& editor = *m_window->editWin();
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    for (const char32_t character : text.toUcs4()) {
        const QString typed = QString::fromUcs4(&character, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(&editor, &press);
        QApplication::sendEvent(&editor, &release);
    }
}

QByteArray WindowTest::editorText() const {
    return m_window->editWin()->editorBytes();
}

void WindowTest::openDocument(const QString& path) {
    m_dialogs.fileAnswers.push_back(path);
    m_window->openMenuItemClick();
    ASSERT_EQ(m_window->state().fileNameWithPath, path);
    m_dialogs.shown.clear();
}

void WindowTest::chooseInterpreter(const QString& path) {
    const std::size_t shownBefore = m_dialogs.shown.size();
    const std::size_t changesBefore = m_desktop.directoryChanges.size();
    m_dialogs.questionAnswers.push_back(Answer::Yes);
    m_dialogs.fileAnswers.push_back(path);
    m_window->ChooseZelInterpClick();
    ASSERT_EQ(m_window->state().zelCompiler, path);
    m_dialogs.shown.resize(shownBefore);
    m_desktop.directoryChanges.resize(changesBefore);
}

void WindowTest::setRunArguments(const QString& args) {
    const std::size_t shownBefore = m_dialogs.shown.size();
    m_dialogs.textAnswers.push_back(args);
    m_window->setCommandLineArgsClickClick();
    ASSERT_EQ(m_window->state().commandLineArgs, args);
    m_dialogs.shown.resize(shownBefore);
}
