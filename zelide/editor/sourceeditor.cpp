// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/sourceeditor.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <new>
#include <numeric>

#include "editor/consumedbytes.h"
#include "editor/editoraccessible.h"
#include "editor/editorengine.h"

namespace {

using Sci = QsciScintillaBase;

// The text font is designed 19 pixels high at 120 dpi: 11.4 points.
constexpr double kDesignFontPixels = 19;
constexpr double kDesignDotsPerInch = 120;
constexpr double kPointsPerInch = 72;
constexpr double kDefaultPointSize = kDesignFontPixels * kPointsPerInch / kDesignDotsPerInch;
const char* const kFontFamily = "Courier New";
const QColor kRightMarginColour(192, 192, 192);

// Only the notifications sent before a change, and those of undoing and
// redoing a replace-all: the engine's accessibility code counts characters
// from the start of the text for each notification of a done insertion or
// deletion, which makes every edit cost time in proportion to the text.
// The check before an insertion keeps the text within the limit.
constexpr EnginePosition kModificationEvents = Sci::SC_MOD_INSERTCHECK | Sci::SC_MOD_BEFOREINSERT |
                                               Sci::SC_MOD_BEFOREDELETE | Sci::SC_MOD_CONTAINER;

int engineLineEnds(LineEndStyle style) {
    switch (style) {
        case LineEndStyle::CrLf:
            return Sci::SC_EOL_CRLF;
        case LineEndStyle::Cr:
            return Sci::SC_EOL_CR;
        case LineEndStyle::Lf:
            break;
    }
    return Sci::SC_EOL_LF;
}

const char* lineEndText(EnginePosition engineEolMode) {
    if (engineEolMode == Sci::SC_EOL_CRLF) {
        return "\r\n";
    }
    return engineEolMode == Sci::SC_EOL_CR ? "\r" : "\n";
}

bool isBlank(EnginePosition character) {
    return character == ' ' || character == '\t';
}

// By its first character, which may lie beyond the Basic Multilingual Plane.
bool startsBeyondTheBasicPlane(const QString& text) {
    return text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate();
}

bool startsWithPrintable(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    return QChar::isPrint(startsBeyondTheBasicPlane(text) ? QChar::surrogateToUcs4(text[0], text[1])
                                                          : char32_t{text[0].unicode()});
}

bool isUndoOrRedo(const KeyBinding& binding) {
    return binding.command == EditorCommand::Undo || binding.command == EditorCommand::Redo;
}

}  // namespace

SourceEditor::SourceEditor(QWidget* parent)
    : QsciScintilla(parent),
      m_changeMarks(*this),
      m_gutter(*this),
      m_wordHighlight(*this),
      m_braceMatch(*this),
      m_caretBlink(*this) {
    useDocumentWithoutStyles();
    EditorAccessible::installFor(staticMetaObject.className());
    setAccessibleName(QStringLiteral("Editor"));
    configureText();
    configureBehaviour();
    m_gutter.configure();
    m_wordHighlight.configure();
    followCaretAndView();
    sendToEngine(*this, SCI_SETMODEVENTMASK, kModificationEvents);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char* text, int length, int, int, int, int,
                   int token) {
                if (type & SC_MOD_INSERTCHECK) {
                    checkInsertion(length);
                } else if (type & SC_MOD_CONTAINER) {
                    noteReplaceUndoOrRedo(type, token);
                } else {
                    onEngineModification(position, type, text, length);
                }
            });
    clearDocument();
}

// The component's own handler of caret moves counts the caret's column from
// the start of its line, to report it and for its bracket matching: time in
// proportion to the line's length on every key. Nothing here needs the
// column, and the brackets are matched without it. The handler is private,
// so it is named as a string: should a new version of the component rename
// it, this fails here in a debug build, and in any build the view test
// TheComponentsOwnCaretHandlerStaysDetached, which watches for its report.
void SourceEditor::followCaretAndView() {
    [[maybe_unused]] const bool detached =
        disconnect(this, SIGNAL(SCN_UPDATEUI(int)), this, SLOT(handleUpdateUI(int)));
    Q_ASSERT_X(detached, "SourceEditor::followCaretAndView",
               "the component has no caret handler handleUpdateUI(int) to detach");
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this] {
        m_wordHighlight.refresh();
        m_braceMatch.refresh();
        m_caretBlink.refresh();
    });
}

// Without syntax colouring the engine needs no style byte per character: a
// document made without them holds a large text in half the memory.
void SourceEditor::useDocumentWithoutStyles() {
    const EnginePosition document =
        sendToEngine(*this, SCI_CREATEDOCUMENT, 0, SC_DOCUMENTOPTION_STYLES_NONE);
    sendToEngine(*this, SCI_SETDOCPOINTER, 0, document);
    sendToEngine(*this, SCI_RELEASEDOCUMENT, 0, document);  // the editor holds it now
}

void SourceEditor::configureText() {
    configureDocument();
    m_textFont = QFont(QString::fromLatin1(kFontFamily));
    m_textFont.setStyleHint(QFont::TypeWriter);
    m_textFont.setFixedPitch(true);
    m_textFont.setBold(true);
    m_textFont.setPointSizeF(kDefaultPointSize);
    applyTextFont();
    setColor(Qt::black);
    setWhitespaceVisibility(WsInvisible);
    setEdgeMode(EdgeLine);
    setEdgeColumn(kRightMarginColumn);
    setEdgeColor(kRightMarginColour);
}

// What each document keeps of its own: it is set again for every document
// loaded. Whatever the file's encoding, the text is held as Unicode: typed
// and pasted characters are never narrowed to a code page.
void SourceEditor::configureDocument() {
    sendToEngine(*this, SCI_SETCODEPAGE, SC_CP_UTF8);
    setTabWidth(kTabWidth);
    setIndentationsUseTabs(false);
}

void SourceEditor::configureBehaviour() {
    setAutoIndent(true);
    setBraceMatching(SloppyBraceMatch);  // as EditorBraceMatch does it
    setOverwriteMode(false);
    // Repaints of a whole page (scrolling, highlights) reuse the page's layout.
    sendToEngine(*this, SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    sendToEngine(*this, SCI_SETVIRTUALSPACEOPTIONS,
                 SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE);
    sendToEngine(*this, SCI_USEPOPUP, SC_POPUP_NEVER);
    // The editor's key table replaces the engine's own bindings.
    sendToEngine(*this, SCI_CLEARALLCMDKEYS);
    // Tab moves the focus between controls, but moving it skips the editor.
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
}

void SourceEditor::applyTextFont() {
    const QByteArray family = m_textFont.family().toUtf8();
    const EnginePosition size =
        std::lround(m_textFont.pointSizeF() * double{SC_FONT_SIZE_MULTIPLIER});
    // Control characters and bytes that are no character are shown in it
    // too: the engine's own font for them names no family, which Qt
    // resolves differently from one editor to the next.
    for (const int style : {int(STYLE_DEFAULT), 0, int(STYLE_BRACELIGHT), int(STYLE_BRACEBAD),
                            int(STYLE_CONTROLCHAR)}) {
        sendTextToEngine(*this, SCI_STYLESETFONT, style, family.constData());
        sendToEngine(*this, SCI_STYLESETSIZEFRACTIONAL, style, size);
        sendToEngine(*this, SCI_STYLESETBOLD, style, m_textFont.bold() ? 1 : 0);
    }
    QWidget::setFont(m_textFont);
    m_gutter.followTextSize(m_textFont.pointSizeF());
}

SourceEditor::LoadEnd SourceEditor::loadDocument(const DecodedDocument& document) {
    return loadText(document.format, document.editorBytes, [](qsizetype) {});
}

SourceEditor::LoadEnd SourceEditor::loadDocument(DecodedDocument&& document) {
    if (!canHold(document.editorBytes.size())) {
        return LoadEnd::BeyondTheLimit;
    }
    QByteArray text = std::move(document.editorBytes);
    ConsumedBytes consumed(text);
    return loadText(document.format, text, [&consumed](qsizetype end) { consumed.readUpTo(end); });
}

// The text goes into a document of its own, which takes the old one's place
// only once all of it is there: running out of memory on the way leaves the
// old text as it was. `taken` hears how much of the text the engine holds,
// piece by piece.
SourceEditor::LoadEnd SourceEditor::loadText(const DocumentFormat& format, QByteArrayView text,
                                             const std::function<void(qsizetype)>& taken) {
    if (!canHold(text.size())) {
        return LoadEnd::BeyondTheLimit;
    }
    const qsizetype size = text.size();
    ILoader* const loader = documentLoader(size);
    if (loader == nullptr) {
        return LoadEnd::OutOfMemory;
    }
    for (qsizetype at = 0; at < size; at += kLoadPiece) {
        const QByteArrayView piece = text.sliced(at, std::min(kLoadPiece, size - at));
        if (loader->AddData(piece.data(), piece.size()) != SC_STATUS_OK) {
            loader->Release();
            return LoadEnd::OutOfMemory;
        }
        taken(at + piece.size());
    }
    useLoadedDocument(*loader, format);
    return LoadEnd::Loaded;
}

// A document without styles, with room for edits up front: growing a large
// text later copies all of it while the old copy still exists. The engine's
// room costs memory only as text fills it (third_party/qscintilla, patch
// 0009). Nothing when the memory cannot hold the room.
ILoader* SourceEditor::documentLoader(qsizetype size) {
    ILoader* loader = nullptr;
    try {
        // The engine hands its loader over as an integer.
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        loader = reinterpret_cast<ILoader*>(sendToEngine(*this, SCI_CREATELOADER,
                                                         std::min(size + size / 16, kTextLimit),
                                                         SC_DOCUMENTOPTION_STYLES_NONE));
    } catch (const std::bad_alloc&) {
        loader = nullptr;
    }
    // Making a loader starts the view's count of lines afresh, as for a new
    // document; until the loaded one takes its place, the old one is shown.
    attachDocumentAgain();
    return loader;
}

void SourceEditor::attachDocumentAgain() {
    const EnginePosition firstLine = sendToEngine(*this, SCI_GETFIRSTVISIBLELINE);
    const EnginePosition anchor = sendToEngine(*this, SCI_GETANCHOR);
    const EnginePosition caret = sendToEngine(*this, SCI_GETCURRENTPOS);
    const EnginePosition document = sendToEngine(*this, SCI_GETDOCPOINTER);
    sendToEngine(*this, SCI_ADDREFDOCUMENT, 0, document);  // setting it drops the editor's hold
    sendToEngine(*this, SCI_SETDOCPOINTER, 0, document);
    sendToEngine(*this, SCI_RELEASEDOCUMENT, 0, document);
    sendToEngine(*this, SCI_SETSEL, anchor, caret);
    sendToEngine(*this, SCI_SETFIRSTVISIBLELINE, firstLine);
}

void SourceEditor::useLoadedDocument(ILoader& loader, const DocumentFormat& format) {
    m_loading = true;
    const auto document = reinterpret_cast<EnginePosition>(loader.ConvertToDocument());
    sendToEngine(*this, SCI_SETDOCPOINTER, 0, document);
    sendToEngine(*this, SCI_RELEASEDOCUMENT, 0, document);  // the editor holds it now
    configureDocument();
    setDocumentFormat(format);
    m_changeMarks.clear();
    sendToEngine(*this, SCI_SETUNDOCOLLECTION, 1);
    sendToEngine(*this, SCI_EMPTYUNDOBUFFER);
    sendToEngine(*this, SCI_SETSAVEPOINT);
    sendToEngine(*this, SCI_GOTOPOS, 0);
    sendToEngine(*this, SCI_CHOOSECARETX);
    m_loading = false;
    m_undoLimit.reset();
    m_replaceHistory.clear();
    m_markedModified = false;
    m_wordHighlight.switchOff();
    m_textChanged = true;
    completeChange();
}

QByteArray SourceEditor::editorBytes() const {
    return editorText().toByteArray();
}

QByteArrayView SourceEditor::editorText() const {
    const auto* characters =
        static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArrayView(characters, sendToEngine(*this, SCI_GETLENGTH));
}

const DocumentFormat& SourceEditor::documentFormat() const {
    return m_format;
}

void SourceEditor::setDocumentFormat(const DocumentFormat& format) {
    m_format = format;
    sendToEngine(*this, SCI_SETEOLMODE, engineLineEnds(m_format.lineEnds));
}

void SourceEditor::clearDocument() {
    loadDocument({QByteArray(), newDocumentFormat()});
}

void SourceEditor::replaceWholeText(const QByteArray& utf8Text) {
    completeChange();
    if (!canHold(utf8Text.size())) {
        refuseGrowth();
        return;
    }
    sendToEngine(*this, SCI_BEGINUNDOACTION);
    sendToEngine(*this, SCI_TARGETWHOLEDOCUMENT);
    sendTextToEngine(*this, SCI_REPLACETARGET, utf8Text.size(), utf8Text.constData());
    sendToEngine(*this, SCI_ENDUNDOACTION);
    completeChange();
}

EnginePosition SourceEditor::replaceRanges(const std::vector<ByteRange>& ranges,
                                           QByteArrayView replacement, bool joinLastStep) {
    completeChange();
    if (isReadOnly() || ranges.empty()) {
        return 0;
    }
    const qsizetype removed = std::accumulate(
        ranges.begin(), ranges.end(), qsizetype{0},
        [](qsizetype sum, const ByteRange& range) { return sum + range.end - range.start; });
    const auto added = static_cast<qsizetype>(ranges.size()) * replacement.size();
    if (!canHold(editorText().size() - removed + added)) {
        refuseGrowth();
        return 0;
    }
    Replacements replacements(editorText(), ranges, replacement);
    const bool wasModified = sendToEngine(*this, SCI_GETMODIFY) != 0;
    performReplacements(replacements, ReplaceDirection::Do);
    if (joinLastStep && m_replaceHistory.canExtendNewest()) {
        m_replaceHistory.extendNewest(std::move(replacements));
    } else {
        m_replaceHistory.forgetUndone();  // adding the undo action ends the redo history
        const int token = m_replaceHistory.add(std::move(replacements));
        sendToEngine(*this, SCI_ADDUNDOACTION, token, 0);  // a step of its own, never merged
        m_undoLimit.recordEdit();
    }
    if (!wasModified) {
        emit modificationChanged(true);  // the engine tells only of its own edits
    }
    completeChange();
    return static_cast<EnginePosition>(ranges.size());
}

// The replacements are made with the engine's history and notifications off:
// the history would cost memory and each notification time for every one.
void SourceEditor::performReplacements(const Replacements& replacements,
                                       ReplaceDirection direction) {
    const bool announce = QAccessible::isActive();
    const QString textBefore = announce ? QString::fromUtf8(editorText()) : QString();
    sendToEngine(*this, SCI_SETMODEVENTMASK, 0);
    sendToEngine(*this, SCI_SETUNDOCOLLECTION, 0);
    replacements.apply(*this, direction, [this](EnginePosition position, QByteArrayView text) {
        m_changeMarks.markInserted(position, text);
    });
    sendToEngine(*this, SCI_SETUNDOCOLLECTION, 1);
    sendToEngine(*this, SCI_SETMODEVENTMASK, kModificationEvents);
    if (announce) {
        EditorAccessible::announceWholeTextChange(*this, textBefore);
    }
    m_textChanged = true;
    m_wordHighlight.noteTextChange();
}

bool SourceEditor::isDocumentModified() const {
    return m_markedModified || sendToEngine(*this, SCI_GETMODIFY) != 0;
}

void SourceEditor::setDocumentModified(bool modified) {
    m_markedModified = modified;
    if (!modified) {
        sendToEngine(*this, SCI_SETSAVEPOINT);
    }
}

void SourceEditor::markSaved() {
    m_changeMarks.markAllSaved();
    setDocumentModified(false);
}

int SourceEditor::fontPointSize() const {
    return static_cast<int>(std::lround(m_textFont.pointSizeF()));
}

void SourceEditor::setFontPointSize(int points) {
    m_textFont.setPointSize(points);
    applyTextFont();
}

void SourceEditor::scrollSelectionClearOf(const std::vector<QRect>& windows) {
    for (const QRect& window : windows) {
        scrollSelectionClearOf(window);
    }
}

// Lines move by whole lines: below the window or above it, whichever takes
// fewer, as long as the selection stays in sight.
void SourceEditor::scrollSelectionClearOf(const QRect& window) {
    const QRect selection = selectionOnScreen();
    if (!window.intersects(selection)) {
        return;
    }
    const EnginePosition lineHeight =
        std::max<EnginePosition>(1, sendToEngine(*this, SCI_TEXTHEIGHT, 0));
    const QRect view(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size());
    const EnginePosition firstLine = sendToEngine(*this, SCI_GETFIRSTVISIBLELINE);
    const EnginePosition lastFirstLine = std::max<EnginePosition>(
        0, sendToEngine(*this, SCI_GETLINECOUNT) - sendToEngine(*this, SCI_LINESONSCREEN));
    const auto linesFor = [lineHeight](EnginePosition pixels) {
        return (pixels + lineHeight - 1) / lineHeight;
    };
    const EnginePosition down = linesFor(window.bottom() + 1 - selection.top());
    const EnginePosition up = linesFor(selection.bottom() + 1 - window.top());
    const bool downFits =
        down <= firstLine && selection.bottom() + down * lineHeight <= view.bottom();
    const bool upFits =
        firstLine + up <= lastFirstLine && selection.top() - up * lineHeight >= view.top();
    if (downFits && (!upFits || down <= up)) {
        sendToEngine(*this, SCI_LINESCROLL, 0, -down);
    } else if (upFits) {
        sendToEngine(*this, SCI_LINESCROLL, 0, up);
    }
}

QRect SourceEditor::selectionOnScreen() const {
    const EnginePosition start = sendToEngine(*this, SCI_GETSELECTIONSTART);
    const EnginePosition end = sendToEngine(*this, SCI_GETSELECTIONEND);
    const auto pointOf = [this](EnginePosition position) {
        return QPoint(static_cast<int>(sendToEngine(*this, SCI_POINTXFROMPOSITION, 0, position)),
                      static_cast<int>(sendToEngine(*this, SCI_POINTYFROMPOSITION, 0, position)));
    };
    const int lineHeight = static_cast<int>(sendToEngine(*this, SCI_TEXTHEIGHT, 0));
    const QRect inView =
        QRect(pointOf(start), pointOf(end) + QPoint(0, lineHeight - 1)).normalized();
    return inView.translated(viewport()->mapToGlobal(QPoint(0, 0)));
}

ChangeMark SourceEditor::changeMarkOfLine(int line) {
    completeChange();
    return m_changeMarks.markOf(line);
}

void SourceEditor::undo() {
    completeChange();
    if (m_undoLimit.canUndo() && sendToEngine(*this, SCI_CANUNDO) != 0) {
        sendToEngine(*this, SCI_UNDO);
        m_undoLimit.recordUndo();
    }
    completeChange();
}

void SourceEditor::redo() {
    completeChange();
    if (sendToEngine(*this, SCI_CANREDO) != 0) {
        sendToEngine(*this, SCI_REDO);
        m_undoLimit.recordRedo();
    }
    completeChange();
}

void SourceEditor::paste() {
    if (fitsInPlaceOfSelection(QApplication::clipboard()->text().toUtf8().size())) {
        QsciScintilla::paste();
    }
}

// The last word on every insertion, however it came: typed, dropped, pasted
// in columns. An insertion that would outgrow the limit becomes none.
void SourceEditor::checkInsertion(int length) {
    if (!canHold(sendToEngine(*this, SCI_GETLENGTH) + length)) {
        sendTextToEngine(*this, SCI_CHANGEINSERTION, 0, "");
        refuseGrowth();
    }
}

bool SourceEditor::fitsInPlaceOfSelection(qsizetype insertedBytes) {
    const EnginePosition selected =
        sendToEngine(*this, SCI_GETSELECTIONEND) - sendToEngine(*this, SCI_GETSELECTIONSTART);
    if (canHold(sendToEngine(*this, SCI_GETLENGTH) - selected + insertedBytes)) {
        return true;
    }
    refuseGrowth();
    return false;
}

void SourceEditor::refuseGrowth() {
    QTimer::singleShot(0, this, &SourceEditor::textLimitReached);
}

void SourceEditor::onEngineModification(int position, int type, const char* text, int length) {
    // An insertion the limit turned into none changes nothing.
    if (m_loading || length == 0) {
        return;
    }
    m_changeMarks.beforeChange(position);
    m_replaceHistory.closeNewest();
    if (type & SC_PERFORMED_USER) {
        m_undoLimit.recordEdit();
        m_replaceHistory.forgetUndone();  // the edit ends the engine's redo history
    }
    if (QAccessible::isActive()) {
        if (type & SC_MOD_BEFOREINSERT) {
            EditorAccessible::announceInsert(*this, position,
                                             QString::fromUtf8(QByteArrayView(text, length)));
        } else {
            EditorAccessible::announceRemoval(
                *this, position,
                QString::fromUtf8(engineTextRange(*this, position, position + length)));
        }
    }
    m_textChanged = true;
    m_wordHighlight.noteTextChange();
    scheduleChangeCompletion();
}

// The engine ignores changes of the text while it tells of undoing or redoing
// a replace-all: the change is made when the engine is done (see completeChange).
void SourceEditor::noteReplaceUndoOrRedo(int type, int token) {
    m_replaceHistory.noteUndoOrRedo(
        token, type & SC_PERFORMED_UNDO ? ReplaceDirection::Undo : ReplaceDirection::Do);
    scheduleChangeCompletion();
}

// Changes made outside the editor's own commands (drops, the engine's
// messages) are completed once control is back in the event loop.
void SourceEditor::scheduleChangeCompletion() {
    if (!m_completionQueued) {
        m_completionQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_completionQueued = false;
            completeChange();
        });
    }
}

void SourceEditor::completeChange() {
    m_changeMarks.completeChange();
    m_replaceHistory.performNoted(
        [this](const Replacements& replacements, ReplaceDirection direction) {
            performReplacements(replacements, direction);
        });
    if (m_textChanged) {
        m_textChanged = false;
        m_gutter.updateLineNumberWidth();
        emit documentChanged();
    }
}

bool SourceEditor::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (claimsKey(*keyEvent)) {
            keyEvent->accept();
            return true;
        }
        // Not the engine's default claims, which would take every key it
        // binds: the window's shortcuts get the rest.
        return QAbstractScrollArea::event(event);  // NOLINT(bugprone-parent-virtual-call)
    }
    return QsciScintilla::event(event);
}

bool SourceEditor::claimsKey(const QKeyEvent& event) const {
    if (findKeyBinding(editorKeysOf(event)) != nullptr) {
        return true;
    }
    const auto modifiers = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    const bool typing = modifiers == Qt::NoModifier ||
                        modifiers == (Qt::ControlModifier | Qt::AltModifier);  // AltGr
    return typing && startsWithPrintable(event.text());
}

bool SourceEditor::focusNextPrevChild(bool next) {
    // The component keeps Tab for itself; here Tab belongs to the window.
    return QWidget::focusNextPrevChild(next);  // NOLINT(bugprone-parent-virtual-call)
}

void SourceEditor::keyPressEvent(QKeyEvent* event) {
    const EnginePosition lineBefore =
        sendToEngine(*this, SCI_LINEFROMPOSITION, sendToEngine(*this, SCI_GETCURRENTPOS));
    const KeyBinding* binding = findKeyBinding(editorKeysOf(*event));
    if (binding != nullptr) {
        runCommand(*binding);
        event->accept();
    } else if (claimsKey(*event)) {
        typeKey(*event);
    } else {
        event->ignore();  // Tab, unbound keys: the window's
        return;
    }
    completeChange();
    if (binding == nullptr || !isUndoOrRedo(*binding)) {
        trimLeftLine(lineBefore);
    }
}

// The engine drops a typed character from beyond the Basic Multilingual
// Plane (a surrogate pair is not printable to it), but takes it as text an
// input method commits.
void SourceEditor::typeKey(QKeyEvent& event) {
    // Refused before the engine sees it, which would count even an insertion
    // it turned into none as a change.
    if (!fitsInPlaceOfSelection(event.text().toUtf8().size())) {
        event.accept();
        return;
    }
    if (!startsBeyondTheBasicPlane(event.text())) {
        QsciScintilla::keyPressEvent(&event);
        return;
    }
    QInputMethodEvent committed;
    committed.setCommitString(event.text());
    QsciScintilla::inputMethodEvent(&committed);
    event.accept();
}

void SourceEditor::inputMethodEvent(QInputMethodEvent* event) {
    if (!fitsInPlaceOfSelection(event->commitString().toUtf8().size())) {
        event->accept();
        return;
    }
    QsciScintilla::inputMethodEvent(event);
    completeChange();
}

// The engine makes X11's Ctrl+drag a column selection; here Alt+drag is, as
// elsewhere, and Ctrl+click does nothing special.
QMouseEvent SourceEditor::engineMouseEvent(const QMouseEvent& event) const {
    Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::ControlModifier;
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    if (modifiers & Qt::AltModifier) {
        modifiers = (modifiers & ~Qt::AltModifier) | Qt::ControlModifier;
    }
#endif
    return QMouseEvent(event.type(), event.position(), event.scenePosition(),
                       event.globalPosition(), event.button(), event.buttons(), modifiers,
                       event.pointingDevice());
}

void SourceEditor::mousePressEvent(QMouseEvent* event) {
    const EnginePosition lineBefore =
        sendToEngine(*this, SCI_LINEFROMPOSITION, sendToEngine(*this, SCI_GETCURRENTPOS));
    QMouseEvent mapped = engineMouseEvent(*event);
    QsciScintilla::mousePressEvent(&mapped);
    completeChange();
    trimLeftLine(lineBefore);
}

void SourceEditor::mouseReleaseEvent(QMouseEvent* event) {
    QMouseEvent mapped = engineMouseEvent(*event);
    QsciScintilla::mouseReleaseEvent(&mapped);
    completeChange();
}

void SourceEditor::mouseMoveEvent(QMouseEvent* event) {
    QMouseEvent mapped = engineMouseEvent(*event);
    QsciScintilla::mouseMoveEvent(&mapped);
}

void SourceEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    QMouseEvent mapped = engineMouseEvent(*event);
    QsciScintilla::mouseDoubleClickEvent(&mapped);
}

// A dropped file is copied, never moved: the program that dragged it must
// not take it away.
void SourceEditor::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void SourceEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    QsciScintilla::dragMoveEvent(event);
}

void SourceEditor::dropEvent(QDropEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit filesDropped(event->mimeData()->urls());
        return;
    }
    QsciScintilla::dropEvent(event);
    completeChange();
}

void SourceEditor::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();  // the editor has no context menu
}

// The engine's own zoom would give the text a second size beside the one
// Bigger Text and Smaller Text set.
void SourceEditor::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QsciScintilla::wheelEvent(event);
        return;
    }
    event->accept();
    constexpr int notch = QWheelEvent::DefaultDeltasPerStep;
    m_sizeWheelTurn += event->angleDelta().y();
    while (std::abs(m_sizeWheelTurn) >= notch) {
        const int step = m_sizeWheelTurn > 0 ? 1 : -1;
        m_sizeWheelTurn -= step * notch;
        emit textSizeStepped(step);
    }
}

void SourceEditor::paintEvent(QPaintEvent* event) {
    QsciScintilla::paintEvent(event);
    QPainter painter(viewport());
    m_changeMarks.paint(painter, m_gutter.partRect(GutterPart::ChangeMarks, viewport()->height()));
    m_gutter.paintSeparatorLine(painter, viewport()->height());
}

// One case for each command of the key table, and nothing else.
void SourceEditor::runCommand(const KeyBinding& binding) {  // NOLINT(readability-function-size)
    switch (binding.command) {
        case EditorCommand::Engine:
            runMoveInSelectionMode(binding.argument);
            break;
        case EditorCommand::Undo:
            undo();
            break;
        case EditorCommand::Redo:
            redo();
            break;
        case EditorCommand::InsertLineKeepCaret:
            insertLineKeepingCaret();
            break;
        case EditorCommand::IndentBlock:
            indentBlock(kBlockIndent);
            break;
        case EditorCommand::UnindentBlock:
            indentBlock(-kBlockIndent);
            break;
        case EditorCommand::PageTop:
        case EditorCommand::PageTopExtend:
            moveToVisibleLine(false, binding.command == EditorCommand::PageTopExtend);
            break;
        case EditorCommand::PageBottom:
        case EditorCommand::PageBottomExtend:
            moveToVisibleLine(true, binding.command == EditorCommand::PageBottomExtend);
            break;
        case EditorCommand::ColumnToPageTop:
            extendColumnTo(visibleLinePosition(false));
            break;
        case EditorCommand::ColumnToPageBottom:
            extendColumnTo(visibleLinePosition(true));
            break;
        case EditorCommand::ColumnToTextStart:
            extendColumnTo(0);
            break;
        case EditorCommand::ColumnToTextEnd:
            extendColumnTo(sendToEngine(*this, SCI_GETLENGTH));
            break;
        case EditorCommand::MatchingBracket:
            goToMatchingBracket();
            break;
        case EditorCommand::ToggleWordHighlight:
            m_wordHighlight.toggleAtCaret();
            break;
        case EditorCommand::NormalSelectionMode:
            setSelectionMode(SelectionMode::Normal);
            break;
        case EditorCommand::ColumnSelectionMode:
            setSelectionMode(SelectionMode::Column);
            break;
        case EditorCommand::LineSelectionMode:
            setSelectionMode(SelectionMode::Lines);
            break;
        case EditorCommand::GoToBookmark:
            goToBookmark(binding.argument);
            break;
        case EditorCommand::SetBookmark:
            setBookmark(binding.argument);
            break;
    }
}

void SourceEditor::runEngineCommand(int message) {
    if (message == SCI_PASTE) {
        paste();
        return;
    }
    if (message == SCI_NEWLINE &&
        !fitsInPlaceOfSelection(
            QByteArrayView(lineEndText(sendToEngine(*this, SCI_GETEOLMODE))).size())) {
        return;
    }
    sendToEngine(*this, static_cast<unsigned int>(message));
}

void SourceEditor::insertLineKeepingCaret() {
    const EnginePosition caret = sendToEngine(*this, SCI_GETCURRENTPOS);
    sendTextToEngine(*this, SCI_INSERTTEXT, caret,
                     lineEndText(sendToEngine(*this, SCI_GETEOLMODE)));
}

void SourceEditor::indentBlock(int columns) {
    const EnginePosition start = sendToEngine(*this, SCI_GETSELECTIONSTART);
    const EnginePosition end = sendToEngine(*this, SCI_GETSELECTIONEND);
    const EnginePosition firstLine = sendToEngine(*this, SCI_LINEFROMPOSITION, start);
    EnginePosition lastLine = sendToEngine(*this, SCI_LINEFROMPOSITION, end);
    if (lastLine > firstLine && end == sendToEngine(*this, SCI_POSITIONFROMLINE, lastLine)) {
        --lastLine;  // a selection ending at a line's start leaves that line alone
    }
    sendToEngine(*this, SCI_BEGINUNDOACTION);
    for (EnginePosition line = firstLine; line <= lastLine; ++line) {
        const EnginePosition indentation = sendToEngine(*this, SCI_GETLINEINDENTATION, line);
        sendToEngine(*this, SCI_SETLINEINDENTATION, line,
                     std::max<EnginePosition>(0, indentation + columns));
    }
    sendToEngine(*this, SCI_ENDUNDOACTION);
}

EnginePosition SourceEditor::visibleLinePosition(bool bottom) const {
    EnginePosition visibleLine = sendToEngine(*this, SCI_GETFIRSTVISIBLELINE);
    if (bottom) {
        visibleLine += std::max<EnginePosition>(0, sendToEngine(*this, SCI_LINESONSCREEN) - 1);
    }
    const EnginePosition lastLine = sendToEngine(*this, SCI_GETLINECOUNT) - 1;
    const EnginePosition line =
        std::min(lastLine, sendToEngine(*this, SCI_DOCLINEFROMVISIBLE, visibleLine));
    const EnginePosition column =
        sendToEngine(*this, SCI_GETCOLUMN, sendToEngine(*this, SCI_GETCURRENTPOS));
    return sendToEngine(*this, SCI_FINDCOLUMN, line, column);
}

void SourceEditor::moveToVisibleLine(bool bottom, bool extend) {
    const EnginePosition target = visibleLinePosition(bottom);
    sendToEngine(*this, extend ? SCI_SETCURRENTPOS : SCI_GOTOPOS, target);
    sendToEngine(*this, SCI_CHOOSECARETX);
}

void SourceEditor::extendColumnTo(EnginePosition position) {
    const bool rectangular = sendToEngine(*this, SCI_SELECTIONISRECTANGLE) != 0;
    const EnginePosition anchor = rectangular
                                      ? sendToEngine(*this, SCI_GETRECTANGULARSELECTIONANCHOR)
                                      : sendToEngine(*this, SCI_GETANCHOR);
    sendToEngine(*this, SCI_SETRECTANGULARSELECTIONANCHOR, anchor);
    sendToEngine(*this, SCI_SETRECTANGULARSELECTIONCARET, position);
}

void SourceEditor::goToMatchingBracket() {
    const EnginePosition caret = sendToEngine(*this, SCI_GETCURRENTPOS);
    EnginePosition match = sendToEngine(*this, SCI_BRACEMATCH, caret, 0);
    if (match < 0 && caret > 0) {
        match = sendToEngine(*this, SCI_BRACEMATCH, caret - 1, 0);
    }
    if (match >= 0) {
        sendToEngine(*this, SCI_GOTOPOS, match);
        sendToEngine(*this, SCI_CHOOSECARETX);
    }
}

// Caret keys move the caret in every mode: the engine's second call turns
// off the extending that its first one turns on. Line mode leaves an empty
// selection empty, so that typing right after it replaces no line.
void SourceEditor::setSelectionMode(SelectionMode mode) {
    m_selectionMode = mode;
    const bool selectsNothing = sendToEngine(*this, SCI_GETSELECTIONEMPTY) != 0;
    const int engineMode =
        mode == SelectionMode::Lines && selectsNothing ? SC_SEL_STREAM : engineSelectionMode(mode);
    sendToEngine(*this, SCI_SETSELECTIONMODE, engineMode);
    if (sendToEngine(*this, SCI_GETMOVEEXTENDSSELECTION) != 0) {
        sendToEngine(*this, SCI_SETSELECTIONMODE, engineMode);
    }
}

// In column and line mode, the keys that extend a selection extend a column
// block or whole lines, and deleting a selection of lines takes their line
// ends with them.
void SourceEditor::runMoveInSelectionMode(int message) {
    if (m_selectionMode == SelectionMode::Column) {
        runEngineCommand(columnExtendingMove(message).value_or(message));
        return;
    }
    if (m_selectionMode == SelectionMode::Lines) {
        if (const std::optional<int> move = plainMove(message)) {
            extendWholeLines(*move);
            return;
        }
        if (deletesSelection(message) && sendToEngine(*this, SCI_GETSELECTIONEMPTY) == 0) {
            deleteSelectedLines();
            return;
        }
    }
    runEngineCommand(message);
}

// The engine extends whole lines on a plain move while its lines mode
// extends; the mode is set again around the move to turn that on and off.
void SourceEditor::extendWholeLines(int plainMove) {
    sendToEngine(*this, SCI_SETSELECTIONMODE, SC_SEL_LINES);
    runEngineCommand(plainMove);
    sendToEngine(*this, SCI_SETSELECTIONMODE, SC_SEL_LINES);
}

void SourceEditor::deleteSelectedLines() {
    const EnginePosition firstLine =
        sendToEngine(*this, SCI_LINEFROMPOSITION, sendToEngine(*this, SCI_GETSELECTIONSTART));
    const EnginePosition lastLine =
        sendToEngine(*this, SCI_LINEFROMPOSITION, sendToEngine(*this, SCI_GETSELECTIONEND));
    const EnginePosition length = sendToEngine(*this, SCI_GETLENGTH);
    EnginePosition from = sendToEngine(*this, SCI_POSITIONFROMLINE, firstLine);
    EnginePosition to = length;
    if (lastLine + 1 < sendToEngine(*this, SCI_GETLINECOUNT)) {
        to = sendToEngine(*this, SCI_POSITIONFROMLINE, lastLine + 1);
    } else if (firstLine > 0) {
        // The last line has no line end of its own: take the one before it.
        from = sendToEngine(*this, SCI_GETLINEENDPOSITION, firstLine - 1);
    }
    sendToEngine(*this, SCI_DELETERANGE, from, to - from);
    sendToEngine(*this, SCI_GOTOPOS, from);
    sendToEngine(*this, SCI_CHOOSECARETX);
}

void SourceEditor::setBookmark(int number) {
    const EnginePosition line =
        sendToEngine(*this, SCI_LINEFROMPOSITION, sendToEngine(*this, SCI_GETCURRENTPOS));
    sendToEngine(*this, SCI_MARKERDELETEALL, number);
    sendToEngine(*this, SCI_MARKERADD, line, number);
}

void SourceEditor::goToBookmark(int number) {
    const EnginePosition line = sendToEngine(*this, SCI_MARKERNEXT, 0, 1L << number);
    if (line >= 0) {
        sendToEngine(*this, SCI_GOTOLINE, line);
    }
}

// Trailing blanks go when the caret leaves a line changed since the last save;
// untouched lines keep theirs, so a file opened and saved comes back as it was.
void SourceEditor::trimLeftLine(EnginePosition previousLine) {
    const EnginePosition caretLine =
        sendToEngine(*this, SCI_LINEFROMPOSITION, sendToEngine(*this, SCI_GETCURRENTPOS));
    if (previousLine == caretLine || previousLine >= sendToEngine(*this, SCI_GETLINECOUNT) ||
        m_changeMarks.markOf(previousLine) != ChangeMark::Unsaved) {
        return;
    }
    const EnginePosition lineEnd = sendToEngine(*this, SCI_GETLINEENDPOSITION, previousLine);
    const EnginePosition blanksStart = trailingBlankStart(previousLine);
    if (blanksStart < lineEnd) {
        sendToEngine(*this, SCI_DELETERANGE, blanksStart, lineEnd - blanksStart);
        completeChange();
    }
}

EnginePosition SourceEditor::trailingBlankStart(EnginePosition line) const {
    const EnginePosition lineStart = sendToEngine(*this, SCI_POSITIONFROMLINE, line);
    EnginePosition position = sendToEngine(*this, SCI_GETLINEENDPOSITION, line);
    while (position > lineStart && isBlank(sendToEngine(*this, SCI_GETCHARAT, position - 1))) {
        --position;
    }
    return position;
}
