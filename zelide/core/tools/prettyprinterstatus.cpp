// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tools/prettyprinterstatus.h"

#include <QStringList>
#include <algorithm>

namespace {

QString decoded(const QByteArray& bytes) {
    return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

void count(PrettyPrinterStatus& status, const QString& errline) {
    status.allMessage += errline + QStringLiteral("\r\n");
    if (errline.contains(QStringLiteral("Error"))) {
        ++status.errorCount;
    }
    if (errline.contains(QStringLiteral("Warning"))) {
        ++status.warnCount;
    }
}

}  // namespace

PrettyPrinterStatus judgeStatus(const QByteArray& statusBytes) {
    const QString text = decoded(statusBytes);
    PrettyPrinterStatus status;
    qsizetype lineStart = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] != u'\r' && text[at] != u'\n') {
            continue;
        }
        count(status, text.sliced(lineStart, at - lineStart));
        if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') {
            ++at;
        }
        lineStart = at + 1;
    }
    if (lineStart < text.size()) {
        count(status, text.sliced(lineStart));
    }
    return status;
}

QString statusLinesToShow(const PrettyPrinterStatus& status, const QString& statusFile) {
    const QString lineEnd = QStringLiteral("\r\n");
    QStringList lines = status.allMessage.split(lineEnd);
    lines.removeLast();  // after the last line end
    const qsizetype hidden = std::max<qsizetype>(0, lines.size() - shownStatusLines);
    bool shortened = false;
    QString shown;
    for (qsizetype at = 0; at < lines.size() - hidden; ++at) {
        const QString& line = lines[at];
        shortened = shortened || line.size() > shownStatusColumns;
        shown +=
            line.size() > shownStatusColumns ? line.left(shownStatusColumns) + u'\u2026' : line;
        shown += lineEnd;
    }
    if (hidden > 0) {
        return shown +
               QStringLiteral("(%1 more lines: all of them are in %2)")
                   .arg(hidden)
                   .arg(statusFile) +
               lineEnd;
    }
    if (shortened) {
        return shown +
               QStringLiteral("(long lines are cut short: all of them are in %1)").arg(statusFile) +
               lineEnd;
    }
    return shown;
}
