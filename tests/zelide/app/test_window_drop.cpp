// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the editor open as File > Open opens them; dragged text
// still becomes text.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "windowfixture.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using Kind = ShownDialog::Kind;

// Sends drag and drop events to the editor's viewport and checks what the window then holds: file
// path, text and dialogs. The constructor writes a program file first, and each test calls start()
// before it drops anything. Lists of paths go through dropFiles(), which turns them into URLs for
// drop(); other data goes to drop() directly. Answers to questions must be queued before the drop,
// because the dialogs come up while it is handled.
class DropOnTheEditor : public WindowTest {
protected:
    DropOnTheEditor() {
        m_program = docPath(QStringLiteral("dropped.zel"));
        writeFile(m_program, "print \"dropped\"\r\n");
    }

    // A drag over the editor's text and a drop there; the action the drop ended with.
    Qt::DropAction drop(QMimeData& data) {
        QWidget* target = m_window->editWin()->viewport();
        const QPoint at(10, 10);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // Sent first because a real drag enters the widget before it drops. sendEvent() returns
        // only after the handler has run, so data may live on the caller's stack.
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        // Holds for refused drops too, as their tests also come through here: the window takes the
        // drop and then says why it opens nothing.
        EXPECT_TRUE(dropped.isAccepted());
        return dropped.dropAction();
    }

    Qt::DropAction dropFiles(const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls.push_back(QUrl::fromLocalFile(path));
        }
        QMimeData data;
        data.setUrls(urls);
        return drop(data);
    }

    QString m_program;
};

// A Move answer would tell the drag's source that it may delete its original, so the action must
// be Copy though both were offered.
TEST_F(DropOnTheEditor, OneFileOpensAsOpenWouldAndIsCopiedNotMoved) {
    start();
    EXPECT_EQ(dropFiles({m_program}), Qt::CopyAction);
    EXPECT_EQ(m_window->state().fileNameWithPath, m_program);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Zelmar : [dropped.zel]"));
    EXPECT_EQ(editorText(), QByteArray("print \"dropped\"\r\n"));
    EXPECT_TRUE(m_window->editWin()->isDocumentModified());
    EXPECT_TRUE(QFile::exists(m_program));
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(DropOnTheEditor, AsksBeforeUnsavedWorkIsGivenUpAndCancelKeepsIt) {
    start();
    const QString current = docPath(QStringLiteral("current.zel"));
    writeFile(current, "print 1\r\n");
    openDocument(current);
    typeText(QStringLiteral("typed"));
    m_dialogs.questionAnswers = {Answer::Cancel};
    dropFiles({m_program});
    ASSERT_EQ(m_dialogs.only().kind, Kind::Question);
    EXPECT_EQ(m_dialogs.only().text, QStringLiteral("Save changes to current.zel?"));
    EXPECT_EQ(m_window->state().fileNameWithPath, current);
    EXPECT_EQ(editorText(), QByteArray("print 1\r\ntyped"));
}

struct RefusedDropCase {
    const char* name;
    // A function rather than a list, because the documents folder is known only once a test runs,
    // while the table is built before that.
    std::function<QStringList(const QString& documents)> paths;
    const char* messageStart;
    bool asksFirst;  // what Open cannot read, it finds only after the close check
};

void PrintTo(const RefusedDropCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class RefusedDrop : public DropOnTheEditor,
                    public ::testing::WithParamInterface<RefusedDropCase> {};

TEST_P(RefusedDrop, SaysWhyAndChangesNothing) {
    const RefusedDropCase& c = GetParam();
    start();
    typeText(QStringLiteral("kept"));
    // No gives up the typed text and lets Open go on to the read that fails; the text must survive
    // even then. The refusal is then the second dialog.
    if (c.asksFirst) {
        m_dialogs.questionAnswers = {Answer::No};
    }
    dropFiles(c.paths(m_documents.path()));
    ASSERT_EQ(m_dialogs.shown.size(), c.asksFirst ? 2u : 1u);
    EXPECT_TRUE(m_dialogs.shown.back().text.startsWith(QString::fromUtf8(c.messageStart)))
        << m_dialogs.shown.back().text.toStdString();
    EXPECT_EQ(editorText(), QByteArray("kept"));
    EXPECT_EQ(m_window->state().fileNameWithPath, QString());
}

const RefusedDropCase refusedDrops[] = {
    {"TwoFiles",
     [](const QString& documents) {
         const QString other = QDir(documents).filePath(QStringLiteral("b.zel"));
         // Creates an empty b.zel, so that the number of files is the reason for the refusal and
         // not a missing one.
         QFile(other).open(QIODevice::WriteOnly);
         return QStringList{QDir(documents).filePath(QStringLiteral("dropped.zel")), other};
     },
     "Drop one file to open it", false},
    {"AFolder", [](const QString& documents) { return QStringList{documents}; }, "This is a folder",
     false},
#ifndef _WIN32
    {"AFifo",
     [](const QString& documents) {
         // Opening a FIFO for reading normally blocks until someone opens it for writing, so a
         // plain open would hang the test. Mode 0600 lets the owner read, so permissions do not
         // cause the refusal.
         const QString fifo = QDir(documents).filePath(QStringLiteral("p.zel"));
         EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
         return QStringList{fifo};
     },
     "Cannot read", true},
#endif
    {"NothingAtAll", [](const QString&) { return QStringList(); }, "Drop one file to open it",
     false},
};

INSTANTIATE_TEST_SUITE_P(Drops, RefusedDrop, ::testing::ValuesIn(refusedDrops),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A web URL has no local path, so the drop gets the same message as one with no file.
TEST_F(DropOnTheEditor, AnAddressOfAnotherComputerIsNotOpened) {
    start();
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("https://example.org/a.zel"))});
    drop(data);
    EXPECT_TRUE(m_dialogs.only().text.startsWith(QStringLiteral("Drop one file to open it")));
    EXPECT_EQ(m_window->state().fileNameWithPath, QString());
}

TEST_F(DropOnTheEditor, TextFromElsewhereBecomesText) {
    start();
    QMimeData data;
    data.setText(QStringLiteral("print 2"));
    drop(data);
    QCoreApplication::processEvents();
    EXPECT_EQ(editorText(), QByteArray("print 2"));
    EXPECT_TRUE(m_dialogs.shown.empty());
}

}  // namespace
