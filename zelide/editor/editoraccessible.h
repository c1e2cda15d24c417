// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editor's accessible interface. It does its work only when assistive
// technology asks, so that without one an edit costs nothing here; the
// engine's own interface counts characters from the start of the text on
// every change.

#include <QAccessibleWidget>

#include "editor/editorengine.h"

class QsciScintillaBase;

class EditorAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
public:
    // Makes widgets of the class named here use this interface.
    static void installFor(const char* className);

    explicit EditorAccessible(QWidget* editor);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    // Tells assistive technology, if any, about a change of the text.
    static void announceInsert(QsciScintillaBase& engine, EnginePosition position,
                               const QString& text);
    static void announceRemoval(QsciScintillaBase& engine, EnginePosition position,
                                const QString& text);
    // One change of the whole text, for many changes made at once.
    static void announceWholeTextChange(QsciScintillaBase& engine, const QString& textBefore);

private:
    QsciScintillaBase& engine() const;
    EnginePosition positionOf(int offset) const;
    int offsetOf(EnginePosition position) const;
    QString textBetween(EnginePosition start, EnginePosition end) const;
};
