// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editoraccessible.h"

#include <QFontMetrics>

#include "editor/editorengine.h"

namespace {

using Sci = QsciScintillaBase;

const char* g_editorClassName = nullptr;

QAccessibleInterface* editorAccessibleFactory(const QString& className, QObject* object) {
    if (g_editorClassName != nullptr && className == QLatin1String(g_editorClassName) &&
        object->isWidgetType()) {
        return new EditorAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

// Accessible offsets are QString indices: UTF-16 code units, not characters.
EnginePosition engineOffsetOf(const QsciScintillaBase& engine, EnginePosition position) {
    return sendToEngine(engine, Sci::SCI_COUNTCODEUNITS, 0, position);
}

}  // namespace

void EditorAccessible::installFor(const char* className) {
    if (g_editorClassName == nullptr) {
        g_editorClassName = className;
        QAccessible::installFactory(editorAccessibleFactory);
    }
}

EditorAccessible::EditorAccessible(QWidget* editor)
    : QAccessibleWidget(editor, QAccessible::EditableText) {}

void* EditorAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString EditorAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) {
        return textBetween(0, sendToEngine(engine(), Sci::SCI_GETLENGTH));
    }
    return QAccessibleWidget::text(kind);
}

void EditorAccessible::setText(QAccessible::Text kind, const QString& text) {
    if (kind != QAccessible::Value) {
        QAccessibleWidget::setText(kind, text);
        return;
    }
    replaceText(0, characterCount(), text);
}

void EditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    if (selectionIndex == 0 && selectionCount() == 1) {
        *startOffset = offsetOf(sendToEngine(engine(), Sci::SCI_GETSELECTIONSTART));
        *endOffset = offsetOf(sendToEngine(engine(), Sci::SCI_GETSELECTIONEND));
    }
}

int EditorAccessible::selectionCount() const {
    const bool empty = sendToEngine(engine(), Sci::SCI_GETSELECTIONEMPTY) != 0;
    return empty ? 0 : 1;
}

void EditorAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void EditorAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        const EnginePosition caret = sendToEngine(engine(), Sci::SCI_GETCURRENTPOS);
        sendToEngine(engine(), Sci::SCI_SETEMPTYSELECTION, caret);
    }
}

void EditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        sendToEngine(engine(), Sci::SCI_SETSEL, positionOf(startOffset), positionOf(endOffset));
    }
}

int EditorAccessible::cursorPosition() const {
    return offsetOf(sendToEngine(engine(), Sci::SCI_GETCURRENTPOS));
}

void EditorAccessible::setCursorPosition(int position) {
    sendToEngine(engine(), Sci::SCI_GOTOPOS, positionOf(position));
    sendToEngine(engine(), Sci::SCI_CHOOSECARETX);
}

QString EditorAccessible::text(int startOffset, int endOffset) const {
    return textBetween(positionOf(startOffset), positionOf(endOffset));
}

int EditorAccessible::characterCount() const {
    return offsetOf(sendToEngine(engine(), Sci::SCI_GETLENGTH));
}

QRect EditorAccessible::characterRect(int offset) const {
    const EnginePosition position = positionOf(offset);
    const auto x =
        static_cast<int>(sendToEngine(engine(), Sci::SCI_POINTXFROMPOSITION, 0, position));
    const auto y =
        static_cast<int>(sendToEngine(engine(), Sci::SCI_POINTYFROMPOSITION, 0, position));
    const auto height = static_cast<int>(sendToEngine(engine(), Sci::SCI_TEXTHEIGHT, 0));
    const QFontMetrics metrics(widget()->font());
    QRect rect(x, y, metrics.horizontalAdvance(text(offset, offset + 1)), height);
    rect.moveTo(engine().viewport()->mapToGlobal(rect.topLeft()));
    return rect;
}

int EditorAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = engine().viewport()->mapFromGlobal(point);
    const EnginePosition position =
        sendToEngine(engine(), Sci::SCI_POSITIONFROMPOINTCLOSE, local.x(), local.y());
    return position < 0 ? -1 : offsetOf(position);
}

void EditorAccessible::scrollToSubstring(int startIndex, int endIndex) {
    sendToEngine(engine(), Sci::SCI_SCROLLRANGE, positionOf(endIndex), positionOf(startIndex));
}

QString EditorAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

void EditorAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void EditorAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void EditorAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    sendToEngine(engine(), Sci::SCI_SETTARGETRANGE, positionOf(startOffset), positionOf(endOffset));
    sendTextToEngine(engine(), Sci::SCI_REPLACETARGET, bytes.size(), bytes.constData());
}

void EditorAccessible::announceInsert(QsciScintillaBase& engine, EnginePosition position,
                                      const QString& text) {
    QAccessibleTextInsertEvent event(&engine, static_cast<int>(engineOffsetOf(engine, position)),
                                     text);
    QAccessible::updateAccessibility(&event);
}

void EditorAccessible::announceRemoval(QsciScintillaBase& engine, EnginePosition position,
                                       const QString& text) {
    QAccessibleTextRemoveEvent event(&engine, static_cast<int>(engineOffsetOf(engine, position)),
                                     text);
    QAccessible::updateAccessibility(&event);
}

void EditorAccessible::announceWholeTextChange(QsciScintillaBase& engine,
                                               const QString& textBefore) {
    const QString text =
        QString::fromUtf8(engineTextRange(engine, 0, sendToEngine(engine, Sci::SCI_GETLENGTH)));
    QAccessibleTextUpdateEvent event(&engine, 0, textBefore, text);
    QAccessible::updateAccessibility(&event);
}

QsciScintillaBase& EditorAccessible::engine() const {
    return *static_cast<QsciScintillaBase*>(widget());
}

EnginePosition EditorAccessible::positionOf(int offset) const {
    return sendToEngine(engine(), Sci::SCI_POSITIONRELATIVECODEUNITS, 0, offset);
}

int EditorAccessible::offsetOf(EnginePosition position) const {
    return static_cast<int>(engineOffsetOf(engine(), position));
}

QString EditorAccessible::textBetween(EnginePosition start, EnginePosition end) const {
    return QString::fromUtf8(engineTextRange(engine(), start, end));
}
