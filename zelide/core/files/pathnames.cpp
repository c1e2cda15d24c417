// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/pathnames.h"

namespace {

bool isSeparator(QChar c, PathStyle style) {
    return c == u'/' || (style == PathStyle::Windows && c == u'\\');
}

qsizetype lastSeparator(const QString& path, PathStyle style) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSeparator(path[i], style)) {
            return i;
        }
    }
    return -1;
}

// "" before a leading separator, or a drive such as "C:" on Windows.
bool isRootPrefix(const QString& folder, PathStyle style) {
    if (folder.isEmpty()) {
        return true;
    }
    return style == PathStyle::Windows && folder.size() == 2 && folder[1] == u':' &&
           folder[0].isLetter();
}

}  // namespace

PathStyle nativePathStyle() {
#ifdef Q_OS_WIN
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

QString fileNamePart(const QString& path, PathStyle style) {
    return path.mid(lastSeparator(path, style) + 1);
}

QString folderOfPath(const QString& path, PathStyle style) {
    const qsizetype separator = lastSeparator(path, style);
    if (separator < 0) {
        return {};
    }
    const QString folder = path.left(separator);
    return isRootPrefix(folder, style) ? path.left(separator + 1) : folder;
}

QString joinPath(const QString& folder, const QString& name, PathStyle style) {
    if (folder.isEmpty()) {
        return name;
    }
    if (isSeparator(folder.back(), style)) {
        return folder + name;
    }
    const QChar separator = style == PathStyle::Windows ? u'\\' : u'/';
    return folder + separator + name;
}

QString dialogStartFolder(const QString& initialUserDir, const QString& fileNameWithPath,
                          const QString& lastChosenFile, const QString& homeFolder,
                          PathStyle style) {
    for (const QString& folder : {initialUserDir, folderOfPath(fileNameWithPath, style),
                                  folderOfPath(lastChosenFile, style)}) {
        if (!folder.isEmpty()) {
            return folder;
        }
    }
    return homeFolder;
}
