// SPDX-License-Identifier: GPL-3.0-or-later
// Times the source editor on a large program, offscreen, against reading and
// decoding the same file in the same run: open, the replace dialog's Replace
// All of a word (and of its capitals, ignoring case) with its undo, a press
// of the find button that finds a line near the end, save and typing; or,
// with --long-line, on a program that is one long line: open, typing at the
// line's end and in its middle, and the processor time the window takes
// while nobody types.
//
// usage: zelide_editor_bench FILE [WORD REPLACEMENT]
//        zelide_editor_bench --long-line FILE [KEYS]

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "core/files/documentfile.h"
#include "core/files/regularfile.h"
#include "core/search/utf8text.h"
#include "editor/editing/editorsearchtext.h"
#include "editor/sourceeditor.h"

#if defined(Q_OS_LINUX)
#include <sys/resource.h>
#endif

namespace {

using Sci = QsciScintillaBase;

constexpr int kTypedKeys = 1000;
constexpr int kBaselineRounds = 3;
constexpr int kLongLineKeys = 100;
// Typing stops early when a place's keys take longer, so a slow editor
// still finishes; the figure is then the mean over the keys typed.
constexpr double kLongLineTypingBudgetSeconds = 120;
constexpr int kIdleMilliseconds = 5000;

double secondsOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Peak resident memory in bytes, or 0 where the platform does not tell.
double peakMemoryBytes() {
#if defined(Q_OS_LINUX)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024;  // in kilobytes
#else
    return 0;
#endif
}

// Processor time of the whole process so far, or -1 where the platform does not tell.
double processorSeconds() {
#if defined(Q_OS_LINUX)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
#else
    return -1;
#endif
}

DecodedDocument readAndDecode(const QString& path) {
    QByteArray bytes;
    const QString error = readRegularFile(path, SourceEditor::kTextLimit, bytes);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(path), qPrintable(error));
        std::exit(1);
    }
    return decodeDocumentBytes(bytes);
}

long send(SourceEditor& editor, unsigned int message, long wParam = 0, long lParam = 0) {
    return editor.SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}

// The replace dialog's Replace All: the replace command with its search
// state, as the window runs it. Returns the count it shows.
QString replaceAll(SourceEditor& editor, const QString& word, const QString& replacement,
                   bool matchCase) {
    EditorSearchText text(editor);
    SearchState state;
    QString shown;
    replaceCommand(state, text, {SearchDialog::Replace, word, replacement, matchCase, true},
                   [&](const SearchMessage& message) { shown = message.text; });
    QCoreApplication::processEvents();  // as a person would see it
    if (state.fPos != 0 || state.found) {
        std::fprintf(stderr, "Replace All left fPos %lld, found %d\n",
                     static_cast<long long>(state.fPos), int(state.found));
        std::exit(1);
    }
    return shown;
}

// One press of the find button right after the dialog was opened; where
// the next search begins.
qsizetype findPress(SourceEditor& editor, const QString& searchText, bool matchCase) {
    EditorSearchText text(editor);
    SearchState state;
    searchStep(state, text, {SearchDialog::Find, searchText, {}, matchCase, false},
               [](const SearchMessage&) {});
    QCoreApplication::processEvents();
    return state.fPos;
}

// The last line that holds the word: its first occurrence is near the end.
QString lineNearTheEnd(QByteArrayView text, const QByteArray& word) {
    const qsizetype at = text.lastIndexOf(word);
    const qsizetype start = text.lastIndexOf('\n', at) + 1;
    const qsizetype end = text.indexOf('\n', at);
    return QString::fromUtf8(text.sliced(start, (end < 0 ? text.size() : end) - start));
}

void typeKey(SourceEditor& editor, int code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &press);
    QApplication::sendEvent(&editor, &release);
    QCoreApplication::processEvents();  // paints, as a person typing would see
}

void typeLetter(SourceEditor& editor, int key) {
    typeKey(editor, Qt::Key_A + key % 26, QString(QChar('a' + key % 26)));
}

void typeKeys(SourceEditor& editor) {
    for (int key = 0; key < kTypedKeys; ++key) {
        if (key % 50 == 49) {
            typeKey(editor, Qt::Key_Return, QStringLiteral("\r"));
        } else {
            typeLetter(editor, key);
        }
    }
}

struct TypingTime {
    int keys = 0;
    double seconds = 0;
};

// Letters typed at the position, up to the number of keys or the time budget.
TypingTime typeLettersAt(SourceEditor& editor, long position, int keys) {
    send(editor, Sci::SCI_GOTOPOS, position);
    send(editor, Sci::SCI_CHOOSECARETX);
    QCoreApplication::processEvents();
    TypingTime typing;
    QElapsedTimer timer;
    timer.start();
    while (typing.keys < keys && typing.seconds < kLongLineTypingBudgetSeconds) {
        typeLetter(editor, typing.keys++);
        typing.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    }
    return typing;
}

// The processor time taken while the event loop runs with nothing to do.
double idleProcessorSeconds() {
    const double before = processorSeconds();
    QTimer::singleShot(kIdleMilliseconds, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    return processorSeconds() - before;
}

void reportTyping(const char* place, const TypingTime& typing) {
    std::printf("%-26s %8.1f ms per key (goal < 50), %d keys\n", place,
                typing.seconds * 1000 / typing.keys, typing.keys);
}

int runLongLine(const QString& path, int keys) {
    SourceEditor editor;
    editor.resize(1000, 800);
    editor.show();
    editor.activateWindow();
    editor.setFocus();  // the caret is shown (and may blink) only with the focus
    QCoreApplication::processEvents();
    const double open = secondsOf([&] {
        editor.loadDocument(readAndDecode(path));
        editor.viewport()->repaint();
    });
    const long lineLength = send(editor, Sci::SCI_GETLINEENDPOSITION, 0);
    std::printf("input: %s, a line of %.1f MB, %ld lines\n", qPrintable(path),
                static_cast<double>(lineLength) / 1e6, send(editor, Sci::SCI_GETLINECOUNT));
    std::printf("%-26s %8.3f s\n", "open (load, first paint)", open);
    reportTyping("typing at the line's end", typeLettersAt(editor, lineLength, keys));
    reportTyping("typing in its middle", typeLettersAt(editor, lineLength / 2, keys));
    const double idle = idleProcessorSeconds();
    if (idle >= 0) {
        std::printf("%-26s %8.3f s of processor time over %d s (goal 0)\n", "idle after typing",
                    idle, kIdleMilliseconds / 1000);
    }
    return 0;
}

// Alt+M on the first occurrence of the word: every occurrence is highlighted.
double highlightWord(SourceEditor& editor, const QByteArray& word) {
    send(editor, Sci::SCI_TARGETWHOLEDOCUMENT);
    const long first = editor.SendScintilla(
        Sci::SCI_SEARCHINTARGET, static_cast<unsigned long>(word.size()), word.constData());
    send(editor, Sci::SCI_GOTOPOS, std::max(0L, first));
    return secondsOf([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_M, Qt::AltModifier);
        QApplication::sendEvent(&editor, &press);
        QCoreApplication::processEvents();
    });
}

void report(const char* step, double seconds, double baseline, const char* goal) {
    std::printf("%-30s %8.3f s  %7.2f x read+decode  (goal %s)\n", step, seconds,
                seconds / baseline, goal);
}

// The undo of a replacement gives back the text as it was loaded.
double undoBack(SourceEditor& editor, size_t fileHash) {
    const double seconds = secondsOf([&] {
        editor.undo();
        QCoreApplication::processEvents();
    });
    if (qHash(editor.editorText()) != fileHash) {
        std::fprintf(stderr, "undo did not restore the text\n");
        std::exit(1);
    }
    return seconds;
}

// What the read and decode that every figure is held against gives.
struct Baseline {
    double seconds = 1e9;
    qsizetype fileSize = 0;
    size_t fileHash = 0;
};

Baseline measureBaseline(const QString& path) {
    Baseline baseline;
    for (int round = 0; round < kBaselineRounds; ++round) {
        DecodedDocument document;
        baseline.seconds =
            std::min(baseline.seconds, secondsOf([&] { document = readAndDecode(path); }));
        baseline.fileSize = document.editorBytes.size();
        baseline.fileHash = qHash(document.editorBytes);
    }
    return baseline;
}

// The replace dialog's Replace All, and its undo, with case and ignoring it.
void measureReplaceAll(SourceEditor& editor, const Baseline& baseline, const QByteArray& word,
                       const QByteArray& replacement) {
    QString replaced;
    const double replace = secondsOf([&] {
        replaced =
            replaceAll(editor, QString::fromUtf8(word), QString::fromUtf8(replacement), true);
    });
    const double undo = undoBack(editor, baseline.fileHash);
    QString replacedAnyCase;
    const double replaceAnyCase = secondsOf([&] {
        replacedAnyCase = replaceAll(editor, QString::fromUtf8(word).toUpper(),
                                     QString::fromUtf8(replacement), false);
    });
    undoBack(editor, baseline.fileHash);
    std::printf("\"%s\" -> \"%s\": %s\n", word.constData(), replacement.constData(),
                qPrintable(replaced));
    std::printf("ignoring case, \"%s\": %s\n", qPrintable(QString::fromUtf8(word).toUpper()),
                qPrintable(replacedAnyCase));
    report("Replace All", replace, baseline.seconds, "<= 40");
    report("undo the Replace All", undo, baseline.seconds, "<= 20");
    report("Replace All ignoring case", replaceAnyCase, baseline.seconds, "<= 50");
}

// One press of Find Next from the top that finds the last line with the word.
void measureFind(SourceEditor& editor, const Baseline& baseline, const QByteArray& word) {
    const QString nearTheEnd = lineNearTheEnd(editor.editorText(), word);
    qsizetype found = 0;
    const double find = secondsOf([&] { found = findPress(editor, nearTheEnd, true); });
    qsizetype foundAnyCase = 0;
    const double findAnyCase =
        secondsOf([&] { foundAnyCase = findPress(editor, nearTheEnd.toUpper(), false); });
    const qsizetype characters = utf16OffsetOf(editor.editorText(), editor.editorText().size());
    if (found == 0 || found != foundAnyCase) {
        std::fprintf(stderr, "the find presses did not find the line near the end\n");
        std::exit(1);
    }
    std::printf("find presses found the line near the end, up to character %lld of %lld\n",
                static_cast<long long>(found), static_cast<long long>(characters));
    report("Find press", find, baseline.seconds, "<= 2");
    report("Find press ignoring case", findAnyCase, baseline.seconds, "<= 10");
}

// As the window saves: a file that is not UTF-8 first shows it can hold the text.
void measureSave(SourceEditor& editor, const Baseline& baseline) {
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("saved.zel"));
    const double save = secondsOf([&] {
        if (!encodingHolds(editor.documentFormat(), editor.editorText())) {
            std::fprintf(stderr, "the file's encoding cannot hold the text\n");
            std::exit(1);
        }
        const QString error =
            writeDocumentFile(target, editor.editorText(), editor.documentFormat());
        if (!error.isEmpty()) {
            std::fprintf(stderr, "cannot save: %s\n", qPrintable(error));
            std::exit(1);
        }
        editor.markSaved();
    });
    report("save", save, baseline.seconds, "<= 5");
    std::printf("%-30s %s\n", "  saved into", qPrintable(folder.path()));
}

// The whole program: open, replace, find, highlight, save and type, each
// against reading and decoding the file.
int runWholeFile(const QString& path, const QByteArray& word, const QByteArray& replacement) {
    const Baseline baseline = measureBaseline(path);
    SourceEditor editor;
    editor.resize(1000, 800);
    editor.show();
    QCoreApplication::processEvents();
    const double open = secondsOf([&] {
        editor.loadDocument(readAndDecode(path));
        editor.viewport()->repaint();
    });
    std::printf("input: %s, %.1f MB, %ld lines\n", qPrintable(path),
                static_cast<double>(baseline.fileSize) / 1e6, send(editor, Sci::SCI_GETLINECOUNT));
    std::printf("%-30s %8.3f s\n", "read+decode (baseline)", baseline.seconds);
    report("open (load, first paint)", open, baseline.seconds, "<= 10");
    measureReplaceAll(editor, baseline, word, replacement);
    measureFind(editor, baseline, word);
    report("Alt+M highlight the word", highlightWord(editor, word), baseline.seconds, "-");
    measureSave(editor, baseline);
    send(editor, Sci::SCI_DOCUMENTEND);
    editor.setFocus();
    const double typing = secondsOf([&] { typeKeys(editor); });
    std::printf("%-30s %8.3f ms per key (goal < 1), %d keys\n", "typing at the end",
                typing * 1000 / kTypedKeys, kTypedKeys);
    const double peak = peakMemoryBytes();
    if (peak > 0) {
        std::printf("%-30s %8.2f x file size (goal < 4)\n", "peak memory",
                    peak / static_cast<double>(baseline.fileSize));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc >= 3 && argc <= 4 && qstrcmp(argv[1], "--long-line") == 0) {
        return runLongLine(QString::fromLocal8Bit(argv[2]),
                           argc == 4 ? std::max(1, std::atoi(argv[3])) : kLongLineKeys);
    }
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr,
                     "usage: zelide_editor_bench FILE [WORD REPLACEMENT]\n"
                     "       zelide_editor_bench --long-line FILE [KEYS]\n");
        return 2;
    }
    return runWholeFile(QString::fromLocal8Bit(argv[1]),
                        argc == 4 ? QByteArray(argv[2]) : QByteArray("value"),
                        argc == 4 ? QByteArray(argv[3]) : QByteArray("amount"));
}
