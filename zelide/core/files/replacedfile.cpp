// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/replacedfile.h"

ReplacedFile::ReplacedFile(const QString& path) : m_file(path) {}

QString ReplacedFile::open() {
    return m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ? QString()
                                                                     : m_file.errorString();
}

bool ReplacedFile::write(QByteArrayView bytes) {
    // The system may write a part and give its reason for the rest only when
    // asked again.
    while (!bytes.isEmpty()) {
        const qint64 written = m_file.write(bytes.data(), bytes.size());
        if (written <= 0) {
            return false;
        }
        bytes = bytes.sliced(written);
    }
    return true;
}

QString ReplacedFile::commit() {
    // An error when the file is closed does not stop commit() from replacing
    // the old file, but it is still no save.
    if (!m_file.commit() || m_file.error() != QFileDevice::NoError) {
        return m_file.errorString();
    }
    return {};
}

QString ReplacedFile::cancel() {
    QString reason = m_file.errorString();
    m_file.cancelWriting();
    return reason;
}

QString replaceFile(const QString& path, QByteArrayView content) {
    ReplacedFile file(path);
    if (QString reason = file.open(); !reason.isEmpty()) {
        return reason;
    }
    return file.write(content) ? file.commit() : file.cancel();
}
