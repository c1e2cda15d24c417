// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/prettyprinterstatus.h"

#include <QFile>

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

QString readStatusFile(const QString& path, PrettyPrinterStatus& status) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return file.errorString();
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return file.errorString();
    }
    status = judgeStatus(bytes);
    return {};
}
