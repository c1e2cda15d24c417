// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowdescription.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPushButton>
#include <QSplitter>
#include <QXmlStreamReader>

namespace {

// Flattens a live window into plain text that can be compared as a whole. describeWindow writes
// the title and client size, then appends the menus, the tree of named controls under "clientArea"
// and the signal bindings. The first parts are read from the widgets themselves, while the
// bindings come from the form file on disk. describeControls walks the tree depth first, asking
// partsOf for the order of the children and settingsOf for the tail of each line. Nothing here
// changes the window.
QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

// Position first, then size: QRect(8, 16, 100, 25) becomes "8,16 100x25".
QString rect(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString focusPolicyName(Qt::FocusPolicy policy) {
    return QString::fromLatin1(QMetaEnum::fromType<Qt::FocusPolicy>().valueToKey(policy));
}

QString menusOf(const QWidget& window) {
    QString text;
    const auto* bar = window.findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
    for (const QAction* menu : bar->actions()) {
        text += QStringLiteral("menu %1\n").arg(quoted(menu->text()));
        // One level is walked: an entry that opens a submenu gets its own line, but the entries
        // inside it do not.
        for (const QAction* item : menu->menu()->actions()) {
            // The three texts go into one arg() call, so a "%2" inside a caption is not taken for
            // a placeholder. An entry without a shortcut ends in an empty pair of quotes.
            text += QStringLiteral("  %1 %2 shortcut %3\n")
                        .arg(item->objectName(), quoted(item->text()),
                             quoted(item->shortcut().toString()));
        }
    }
    return text;
}

// What a control does beyond its place: caption, focus, default button,
// accessible name, splitter, background.
QString settingsOf(const QWidget& control) {
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        text += QStringLiteral(" text %1").arg(quoted(button->text()));
    }
    if (const auto* push = qobject_cast<const QPushButton*>(&control);
        push && push->autoDefault()) {
        text += QStringLiteral(" autoDefault");
    }
    // Controls that take no focus get no focus entry, so a missing entry stands for NoFocus.
    if (control.focusPolicy() != Qt::NoFocus) {
        text += QStringLiteral(" focus %1").arg(focusPolicyName(control.focusPolicy()));
    }
    if (!control.accessibleName().isEmpty()) {
        text += QStringLiteral(" accessible %1").arg(quoted(control.accessibleName()));
    }
    if (const auto* splitter = qobject_cast<const QSplitter*>(&control)) {
        text += QStringLiteral(" %1 handle %2")
                    .arg(splitter->orientation() == Qt::Vertical ? QStringLiteral("vertical")
                                                                 : QStringLiteral("horizontal"))
                    .arg(splitter->handleWidth());
    }
    // The window colour is written just for controls that fill their own background; elsewhere the
    // palette entry would say nothing about what is painted.
    if (control.autoFillBackground()) {
        text +=
            QStringLiteral(" background %1").arg(control.palette().color(QPalette::Window).name());
    }
    return text;
}

// A splitter's panes in their order on the screen; otherwise the children.
QList<const QObject*> partsOf(const QWidget& parent) {
    QList<const QObject*> parts;
    if (const auto* splitter = qobject_cast<const QSplitter*>(&parent)) {
        // Indexes follow the position in the splitter, which children() does not promise, and they
        // leave out the splitter's handles.
        for (int pane = 0; pane < splitter->count(); ++pane) {
            parts.push_back(splitter->widget(pane));
        }
        return parts;
    }
    for (const QObject* child : parent.children()) {
        parts.push_back(child);
    }
    return parts;
}

// The named controls, each below the one it lies in.
void describeControls(const QWidget& parent, int depth, QString& text) {
    for (const QObject* child : partsOf(parent)) {
        const auto* control = qobject_cast<const QWidget*>(child);
        // Layouts and actions are children too and fail the cast. Skipping a control also skips
        // all that lies in it, so a named control inside an unnamed one is not described.
        if (control == nullptr || control->isWindow() || control->objectName().isEmpty() ||
            control->objectName().startsWith(QStringLiteral("qt_"))) {
            continue;
        }
        // Two blanks per level: a control at depth 2 starts after four. The geometry is relative
        // to the parent, so moving a container changes its own line and not those of its contents.
        text +=
            QString(qsizetype{2} * depth, u' ') +
            QStringLiteral("%1 %2 %3")
                .arg(control->objectName(), QString::fromLatin1(control->metaObject()->className()),
                     rect(control->geometry())) +
            settingsOf(*control) + u'\n';
        describeControls(*control, depth + 1, text);
    }
}

// The form's <connections>: sender, signal and the handler it is bound to.
QString bindingsOf(const QString& form) {
    QFile file(form);
    // A form that cannot be opened yields a line of text in place of the bindings, so the
    // comparison shows the path that was tried.
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("no form at ") + form + u'\n';
    }
    QString text = QStringLiteral("bindings\n");
    QXmlStreamReader reader(&file);
    // atEnd() also turns true on a parse error, so malformed XML ends the loop with the bindings
    // read so far.
    while (!reader.atEnd()) {
        if (!(reader.readNext() == QXmlStreamReader::StartElement &&
              reader.name() == u"connection")) {
            continue;
        }
        QString sender;
        QString signal;
        // Visits the direct children of the connection and stops at its end tag.
        while (reader.readNextStartElement()) {
            // Reading the text moves on to the end tag of the same element, so name() below still
            // gives the child's name. Nested elements have to be skipped, or they would raise an
            // error and end the parsing.
            const QString value = reader.readElementText(QXmlStreamReader::SkipChildElements);
            if (reader.name() == u"sender") {
                sender = value;
            } else if (reader.name() == u"signal") {
                signal = value;
            } else if (reader.name() == u"slot") {
                // The line is written when the slot is met, so sender and signal must come before
                // it in the form.
                text += QStringLiteral("  %1 %2 -> %3\n").arg(sender, signal, value);
            }
        }
    }
    return text;
}

}  // namespace

QString describeWindow(const QWidget& window, const QString& form) {
    const auto* client = window.findChild<QWidget*>(QStringLiteral("clientArea"));
    QString text = QStringLiteral("window %1 client %2x%3\n")
                       .arg(quoted(window.windowTitle()))
                       .arg(client->width())
                       .arg(client->height());
    text += menusOf(window);
    // The client area gets no line of its own; its children start at depth 0.
    describeControls(*client, 0, text);
    return text + bindingsOf(form);
}
