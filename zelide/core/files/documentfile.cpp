// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/documentfile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "core/files/replacedfile.h"

namespace {

constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");
// How much Latin-1 a save encodes before it writes.
constexpr qsizetype kLatin1PieceSize = qsizetype{64} * 1024;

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

bool isAscii(char byte) {
    return static_cast<unsigned char>(byte) < 0x80;
}

// Large texts are mostly ASCII: looked at eight bytes at a time.
constexpr quint64 kHighBits = 0x8080808080808080ULL;

quint64 wordAt(const char* bytes) {
    quint64 word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// How many bytes from the start are ASCII.
qsizetype asciiRunLength(QByteArrayView bytes) {
    qsizetype at = 0;
    while (at + 8 <= bytes.size() && (wordAt(bytes.data() + at) & kHighBits) == 0) {
        at += 8;
    }
    while (at < bytes.size() && isAscii(bytes[at])) {
        ++at;
    }
    return at;
}

qsizetype countBeyondAscii(QByteArrayView bytes) {
    qsizetype count = 0;
    qsizetype at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        count += std::popcount(wordAt(bytes.data() + at) & kHighBits);
    }
    return count +
           std::count_if(bytes.begin() + at, bytes.end(), [](char byte) { return !isAscii(byte); });
}

QByteArray utf8FromLatin1(QByteArrayView latin1) {
    QByteArray utf8(latin1.size() + countBeyondAscii(latin1), Qt::Uninitialized);
    char* out = utf8.data();
    for (qsizetype at = 0; at < latin1.size();) {
        const qsizetype ascii = asciiRunLength(latin1.sliced(at));
        out = std::copy_n(latin1.data() + at, ascii, out);
        at += ascii;
        if (at < latin1.size()) {
            const auto code = static_cast<unsigned char>(latin1[at++]);
            *out++ = static_cast<char>(0xC0 | (code >> 6));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

// The Latin-1 byte of the UTF-8 character at the start, which is not ASCII:
// U+0080 to U+00FF are two bytes whose lead is C2 or C3. Nothing for any other.
std::optional<char> latin1Beyond(QByteArrayView utf8) {
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if ((lead != 0xC2 && lead != 0xC3) || utf8.size() < 2 ||
        (static_cast<unsigned char>(utf8[1]) & 0xC0) != 0x80) {
        return std::nullopt;
    }
    return static_cast<char>(((lead & 0x03) << 6) | (utf8[1] & 0x3F));
}

// Hands UTF-8 text on as Latin-1, a piece at a time, so a large text needs
// no second copy. False at the first character Latin-1 cannot hold, or when
// `take` says so.
template <typename Take>
bool forEachLatin1Piece(QByteArrayView utf8, Take take) {
    QByteArray piece(kLatin1PieceSize, Qt::Uninitialized);
    char* const pieceStart = piece.data();
    char* const pieceEnd = pieceStart + kLatin1PieceSize;
    char* out = pieceStart;
    for (qsizetype at = 0; at < utf8.size();) {
        const qsizetype room = pieceEnd - out;
        const qsizetype ascii = asciiRunLength(utf8.sliced(at, std::min(room, utf8.size() - at)));
        out = std::copy_n(utf8.data() + at, ascii, out);
        at += ascii;
        if (out != pieceEnd && at < utf8.size()) {
            const std::optional<char> byte = latin1Beyond(utf8.sliced(at));
            if (!byte) {
                return false;
            }
            *out++ = *byte;
            at += 2;
        }
        if (out == pieceEnd) {
            if (!take(QByteArrayView(pieceStart, pieceEnd))) {
                return false;
            }
            out = pieceStart;
        }
    }
    return out == pieceStart || take(QByteArrayView(pieceStart, out));
}

}  // namespace

DecodedDocument decodeDocumentBytes(QByteArray fileBytes) {
    DecodedDocument document;
    const bool startsWithBom = fileBytes.startsWith(kUtf8ByteOrderMark);
    const QByteArrayView body =
        startsWithBom ? QByteArrayView(fileBytes).sliced(kUtf8ByteOrderMark.size()) : fileBytes;
    document.format.utf8 = body.isValidUtf8();
    // Bytes that are not UTF-8 are kept whole, a leading BOM-like sequence included.
    document.format.byteOrderMark = startsWithBom && document.format.utf8;
    document.format.lineEnds = firstLineEndStyle(body, newDocumentFormat().lineEnds);
    if (!document.format.utf8) {
        document.editorBytes = utf8FromLatin1(fileBytes);
        return document;
    }
    // Bytes the array alone holds lose their BOM in place, without a copy.
    document.editorBytes = std::move(fileBytes);
    if (document.format.byteOrderMark) {
        document.editorBytes.remove(0, kUtf8ByteOrderMark.size());
    }
    return document;
}

bool encodingHolds(const DocumentFormat& format, QByteArrayView editorBytes) {
    return format.utf8 || forEachLatin1Piece(editorBytes, [](QByteArrayView) { return true; });
}

QString writeDocumentFile(const QString& path, QByteArrayView editorBytes,
                          const DocumentFormat& format) {
    if (!encodingHolds(format, editorBytes)) {
        return QStringLiteral("The text holds characters that Latin-1 cannot hold");
    }
    ReplacedFile file(path);
    if (QString reason = file.open(); !reason.isEmpty()) {
        return reason;
    }
    const auto writeAll = [&file](QByteArrayView bytes) { return file.write(bytes); };
    const bool written =
        (!format.byteOrderMark || writeAll(kUtf8ByteOrderMark)) &&
        (format.utf8 ? writeAll(editorBytes) : forEachLatin1Piece(editorBytes, writeAll));
    return written ? file.commit() : file.cancel();
}
