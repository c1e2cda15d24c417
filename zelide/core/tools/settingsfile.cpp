// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tools/settingsfile.h"

#include <QStringDecoder>

#include "core/files/replacedfile.h"

namespace {

// Splits off the first line; `rest` starts after its line end.
QByteArray takeLine(QByteArray& rest) {
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != '\n' && rest[end] != '\r') {
        ++end;
    }
    QByteArray line = rest.left(end);
    qsizetype next = end;
    if (next < rest.size()) {
        next += (rest[next] == '\r' && next + 1 < rest.size() && rest[next + 1] == '\n') ? 2 : 1;
    }
    rest = rest.mid(next);
    return line;
}

bool isBlankOrControl(QChar c) {
    return c.unicode() <= u' ' || c.category() == QChar::Other_Control;
}

QString trimmed(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlankOrControl(text[first])) {
        ++first;
    }
    while (last > first && isBlankOrControl(text[last - 1])) {
        --last;
    }
    return text.mid(first, last - first);
}

// The IDE writes UTF-8; a file written by other means in the local code page
// is read in that.
QString decodeValue(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLocal8Bit(bytes) : text;
}

}  // namespace

ZelSettings parseSettings(const QByteArray& bytes) {
    QByteArray rest = bytes;
    ZelSettings settings;
    settings.zelCompiler = trimmed(decodeValue(takeLine(rest)));
    settings.initialUserDir = trimmed(decodeValue(takeLine(rest)));
    return settings;
}

QByteArray settingsBytes(const QString& zelCompiler) {
    return zelCompiler.toUtf8() + "\r\n";
}

QString writeSettingsFile(const QString& path, const QString& zelCompiler) {
    return replaceFile(path, settingsBytes(zelCompiler));
}
