// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/regularfile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <new>

#include <fcntl.h>
#ifdef Q_OS_WIN
#include <io.h>

#include "windows_api.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Reads a whole regular file into memory under a size limit and reports each failure as a
// non-empty text. readRegularFile has the platform's openRegular attach an open descriptor to a
// QFile, compares the reported size with the limit, then lets readToEnd fill a local buffer. The
// reported size is only a first guess, so the limit is checked again during and after the reading.
// The caller's buffer is assigned last, once nothing more can fail.
const QString notRegular = QStringLiteral("Not a regular file");

QString largerThan(qint64 sizeLimit) {
    return QStringLiteral("The file is larger than %1 bytes, the largest of its kind that is read")
        .arg(sizeLimit);
}

#ifdef Q_OS_WIN
// A handle of the disk's, checked before Qt takes it over: the name of a
// device ("CON", "NUL") opens that device.
QString openRegular(const QString& path, QFile& file) {
    const auto* wide = reinterpret_cast<const wchar_t*>(path.utf16());
    const DWORD attributes = GetFileAttributesW(wide);
    // A path that cannot be looked up yields INVALID_FILE_ATTRIBUTES, which has all bits set, the
    // directory bit too, so it is ruled out first; CreateFileW then supplies the system's reason.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return notRegular;
    }
    const HANDLE handle =
        CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return qt_error_string(static_cast<int>(GetLastError()));
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return notRegular;
    }
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    // Until the conversion succeeds the handle needs CloseHandle; afterwards the descriptor owns
    // it, and _close releases both.
    if (descriptor < 0) {
        CloseHandle(handle);
        return qt_error_string(errno);
    }
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        _close(descriptor);
        return file.errorString();
    }
    return {};
}
#else
// Opened without waiting, then looked at through the same descriptor, so
// nothing can put a FIFO in the file's place between the look and the read.
QString openRegular(const QString& path, QFile& file) {
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return qt_error_string(errno);
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno;
        ::close(descriptor);
        return S_ISREG(status.st_mode) ? qt_error_string(error) : notRegular;
    }
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return file.errorString();
    }
    return {};
}
#endif

// Reads to the end of a file expected to hold `content.size()` bytes; one
// that grows meanwhile is followed until it passes the limit.
QString readToEnd(QFile& file, qint64 sizeLimit, QByteArray& content) {
    qint64 filled = 0;
    for (;;) {
        // A full buffer means either the end or a file that has grown; one probe byte tells which
        // without enlarging the buffer. A reported size of 0 leads here at once.
        if (filled == content.size()) {
            char probe = 0;
            const qint64 more = file.read(&probe, 1);
            if (more <= 0) {
                return more < 0 ? file.errorString() : QString();
            }
            if (filled + 1 > sizeLimit) {
                return largerThan(sizeLimit);
            }
            content.append(probe);
            ++filled;
            // Grows by half plus 4096 bytes, but to no more than one byte past the limit. With a
            // limit of 10000 and a reported size of 0, the buffer goes to 4097 and then to 10001
            // bytes.
            content.resize(std::min(sizeLimit + 1, filled + filled / 2 + 4096));
        }
        const qint64 got = file.read(content.data() + filled, content.size() - filled);
        if (got < 0) {
            return file.errorString();
        }
        // The end came before the buffer was full, as when the file shrank or the buffer was just
        // enlarged; the unfilled tail must not reach the caller.
        if (got == 0) {
            content.truncate(filled);
            return {};
        }
        filled += got;
    }
}

}  // namespace

QString readRegularFile(const QString& path, qint64 sizeLimit, QByteArray& bytes) {
    QFile file;
    if (QString reason = openRegular(path, file); !reason.isEmpty()) {
        return reason;
    }
    const qint64 size = file.size();
    if (size > sizeLimit) {
        return largerThan(sizeLimit);
    }
    try {
        QByteArray content(size, Qt::Uninitialized);
        if (QString reason = readToEnd(file, sizeLimit, content); !reason.isEmpty()) {
            return reason;
        }
        // The one spare byte lets readToEnd succeed with sizeLimit + 1 bytes, so its result is
        // measured once more.
        if (content.size() > sizeLimit) {
            return largerThan(sizeLimit);
        }
        bytes = std::move(content);
        return {};
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Not enough memory to read it");
    }
}
