// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Replacing a file's whole content so that a failure leaves the old file as
// it was and is reported with the system's own reason. Widget-free.

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

// The new content goes to a temporary file beside the old one, which it
// replaces only once all of it is written. Writes are unbuffered: a buffer
// flushed at the end could fail unseen and still replace the file.
class ReplacedFile {
public:
    explicit ReplacedFile(const QString& path);

    // Empty when writing can begin, otherwise the reason.
    QString open();
    // False when the system refused the bytes; cancel() then tells why.
    bool write(QByteArrayView bytes);
    // Puts the written content in place of the old; empty on success,
    // otherwise the reason.
    QString commit();
    // Gives up: the old file stays; returns the reason of the failed write.
    QString cancel();

private:
    QSaveFile m_file;
};

// The whole file replaced by `content`; empty on success, otherwise the reason.
QString replaceFile(const QString& path, QByteArrayView content);
