// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The source editor: a QsciScintilla with the program's fixed settings, the
// five-part gutter, change marks, the key table and byte-exact document I/O.

#include <ILoader.h>
#include <Qsci/qsciscintilla.h>

#include <QList>
#include <QUrl>
#include <functional>
#include <limits>

#include "core/files/documentformat.h"
#include "editor/display/caretblink.h"
#include "editor/display/changemarks.h"
#include "editor/display/editorbracematch.h"
#include "editor/display/editorgutter.h"
#include "editor/display/editorwordhighlight.h"
#include "editor/editing/editorkeys.h"
#include "editor/editing/editorreplace.h"
#include "editor/editing/editorundolimit.h"
#include "editor/editing/selectionmodes.h"
#include "editor/editorengine.h"

class SourceEditor : public QsciScintilla {
    Q_OBJECT

public:
    static constexpr int kUndoLimit = 1024;
    static constexpr int kBlockIndent = 2;
    static constexpr int kRightMarginColumn = 80;
    static constexpr int kTabWidth = 4;

    // The most text the engine addresses correctly, in bytes of UTF-8: its
    // line index keeps positions in 32 bits, and on Windows its messages pass
    // them as long.
    static constexpr qsizetype kTextLimit = std::numeric_limits<int>::max();

    explicit SourceEditor(QWidget* parent = nullptr);

    qsizetype textLimit() const { return m_textLimit; }
    // A smaller limit, so that the limit can be tried without gigabytes.
    void setTextLimit(qsizetype bytes) { m_textLimit = bytes; }
    bool canHold(qsizetype bytes) const { return bytes <= m_textLimit; }

    // The engine takes a document's text in pieces of this size.
    static constexpr qsizetype kLoadPiece = qsizetype{1} << 20;

    enum class LoadEnd { Loaded, BeyondTheLimit, OutOfMemory };
    // Replaces the whole text with a document; undo history and change marks
    // are emptied and the document is not modified. A text beyond the limit,
    // or one the memory cannot hold, changes nothing.
    LoadEnd loadDocument(const DecodedDocument& document);
    // The same, taking the document's text, whose memory goes back to the
    // system piece by piece as the engine takes it in (see ConsumedBytes).
    LoadEnd loadDocument(DecodedDocument&& document);
    // The text in UTF-8 (NUL bytes included), without the BOM.
    QByteArray editorBytes() const;
    // The same without a copy; valid until the text changes.
    QByteArrayView editorText() const;
    const DocumentFormat& documentFormat() const;
    // How the text is written from now on (after a save in another encoding).
    void setDocumentFormat(const DocumentFormat& format);

    // No text, no undo history, no marks, not modified, a new document's format.
    void clearDocument();
    // Replaces the whole text as one undoable step (UTF-8 bytes).
    void replaceWholeText(const QByteArray& utf8Text);
    // Replaces ranges of the text (byte positions, ascending and apart) with
    // one text as one undoable step or, with joinLastStep, as part of the
    // step the call before made, if nothing else changed the text since; the
    // caret stays with the text around it. Returns how many; none makes no
    // step.
    EnginePosition replaceRanges(const std::vector<ByteRange>& ranges, QByteArrayView replacement,
                                 bool joinLastStep = false);

    bool isDocumentModified() const;
    // Can also mark an unchanged text as modified.
    void setDocumentModified(bool modified);
    // After the document was written: not modified, changed lines turn to
    // their "saved" mark.
    void markSaved();

    int fontPointSize() const;
    void setFontPointSize(int points);

    // Scrolls the text so that the selection is not hidden under any of
    // these windows (in global coordinates) over the editor, where the text
    // can scroll that far.
    void scrollSelectionClearOf(const std::vector<QRect>& windows);

    ChangeMark changeMarkOfLine(int line);
    // Set by Ctrl+Shift+N, C and L.
    SelectionMode selectionMode() const { return m_selectionMode; }
    bool isWordHighlightOn() const { return m_wordHighlight.isOn(); }
    bool isCaretSteady() const { return m_caretBlink.isSteady(); }

    // Undo stops after kUndoLimit steps in a row.
    void undo() override;
    void redo() override;
    // Refused, changing nothing, when the text would outgrow the limit.
    void paste() override;

signals:
    // Every change of the text (textChanged() is not sent: see the source),
    // once the editor's command that made it is done; a change made through
    // the engine's messages is reported when control is back in the event loop.
    void documentChanged();
    // An edit would have made the text longer than the limit, and was not
    // made; sent once control is back in the event loop.
    void textLimitReached();
    // Files (or other addresses) dropped on the editor, to be opened; they
    // never become text.
    void filesDropped(const QList<QUrl>& urls);
    // Ctrl with the mouse wheel: one step bigger (+1) or smaller (-1) per
    // notch. The text's size is the window's to change.
    void textSizeStepped(int step);

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void useDocumentWithoutStyles();
    LoadEnd loadText(const DocumentFormat& format, QByteArrayView text,
                     const std::function<void(qsizetype)>& taken);
    ILoader* documentLoader(qsizetype size);
    void useLoadedDocument(ILoader& loader, const DocumentFormat& format);
    void attachDocumentAgain();
    void configureDocument();
    void followCaretAndView();
    void configureText();
    void configureBehaviour();
    void onEngineModification(int position, int type, const char* text, int length);
    void checkInsertion(int length);
    bool fitsInPlaceOfSelection(qsizetype insertedBytes);
    void refuseGrowth();
    void noteReplaceUndoOrRedo(int type, int token);
    void performReplacements(const Replacements& replacements, ReplaceDirection direction);
    void scheduleChangeCompletion();
    void completeChange();

    bool claimsKey(const QKeyEvent& event) const;
    void typeKey(QKeyEvent& event);
    void runCommand(const KeyBinding& binding);
    void runEngineCommand(int message);
    void insertLineKeepingCaret();
    void indentBlock(int columns);
    void moveToVisibleLine(bool bottom, bool extend);
    void extendColumnTo(EnginePosition position);
    EnginePosition visibleLinePosition(bool bottom) const;
    void goToMatchingBracket();
    void setSelectionMode(SelectionMode mode);
    void runMoveInSelectionMode(int message);
    void extendWholeLines(int plainMove);
    void deleteSelectedLines();
    void setBookmark(int number);
    void goToBookmark(int number);
    void trimLeftLine(EnginePosition previousLine);
    EnginePosition trailingBlankStart(EnginePosition line) const;
    QMouseEvent engineMouseEvent(const QMouseEvent& event) const;
    void applyTextFont();
    QRect selectionOnScreen() const;
    void scrollSelectionClearOf(const QRect& window);

    QFont m_textFont;
    DocumentFormat m_format;
    ChangeMarks m_changeMarks;
    EditorGutter m_gutter;
    EditorWordHighlight m_wordHighlight;
    EditorBraceMatch m_braceMatch;
    CaretBlink m_caretBlink;
    EditorUndoLimit m_undoLimit{kUndoLimit};
    ReplaceHistory m_replaceHistory;
    SelectionMode m_selectionMode = SelectionMode::Normal;
    qsizetype m_textLimit = kTextLimit;
    bool m_markedModified = false;
    bool m_loading = false;
    bool m_textChanged = false;
    bool m_completionQueued = false;
    int m_sizeWheelTurn = 0;  // of a notch, from wheels that turn finer
};
