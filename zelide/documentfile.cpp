// SPDX-License-Identifier: GPL-3.0-or-later
#include "documentfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");

LineEndStyle firstLineEndStyle(QByteArrayView bytes, LineEndStyle fallback) {
    const auto* lineEnd =
        std::find_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; });
    if (lineEnd == bytes.end()) {
        return fallback;
    }
    if (*lineEnd == '\n') {
        return LineEndStyle::Lf;
    }
    const bool followedByLf = lineEnd + 1 != bytes.end() && *(lineEnd + 1) == '\n';
    return followedByLf ? LineEndStyle::CrLf : LineEndStyle::Cr;
}

}  // namespace

DocumentFormat newDocumentFormat() {
    DocumentFormat format;
#ifdef Q_OS_WIN
    format.lineEnds = LineEndStyle::CrLf;
#else
    format.lineEnds = LineEndStyle::Lf;
#endif
    return format;
}

DecodedDocument decodeDocumentBytes(const QByteArray& fileBytes) {
    DecodedDocument document;
    const bool startsWithBom = fileBytes.startsWith(kUtf8ByteOrderMark);
    const QByteArrayView body =
        startsWithBom ? QByteArrayView(fileBytes).sliced(kUtf8ByteOrderMark.size()) : fileBytes;
    document.format.utf8 = body.isValidUtf8();
    // Bytes that are not UTF-8 are kept whole, a leading BOM-like sequence included.
    document.format.byteOrderMark = startsWithBom && document.format.utf8;
    document.editorBytes =
        document.format.byteOrderMark ? fileBytes.sliced(kUtf8ByteOrderMark.size()) : fileBytes;
    document.format.lineEnds = firstLineEndStyle(body, newDocumentFormat().lineEnds);
    return document;
}

QString readDocumentFile(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return file.errorString();
    }
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return file.errorString();
    }
    bytes = std::move(content);
    return {};
}

QString writeDocumentFile(const QString& path, QByteArrayView editorBytes,
                          const DocumentFormat& format) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    const auto writeAll = [&file](QByteArrayView bytes) {
        return file.write(bytes.data(), bytes.size()) == bytes.size();
    };
    if ((format.byteOrderMark && !writeAll(kUtf8ByteOrderMark)) || !writeAll(editorBytes)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}
