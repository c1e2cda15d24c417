// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Splitting and joining paths the way the platform does: '/' separates
// folders everywhere, and on Windows so does '\'. Widget-free.

#include <QString>

enum class PathStyle { Windows, Posix };

// The style of the platform the program runs on.
PathStyle nativePathStyle();

// The part after the last separator: "C:\p\demo.zel" gives "demo.zel".
QString fileNamePart(const QString& path, PathStyle style = nativePathStyle());

// The path without its last separator and file name; a root keeps its
// separator ("C:\demo.zel" gives "C:\", "/demo.zel" gives "/"). A path
// without a separator has no folder: the result is empty.
QString folderOfPath(const QString& path, PathStyle style = nativePathStyle());

// The folder, one native separator and the name; a folder that already ends
// with a separator (a root) gets no second one. An empty folder gives the name.
QString joinPath(const QString& folder, const QString& name, PathStyle style = nativePathStyle());

// Where the Open and Save dialogs start: the folder "zel.ini" names, else the
// open document's folder, else the folder of the last file chosen in either,
// else the home folder. Empty texts stand for what is not there.
QString dialogStartFolder(const QString& initialUserDir, const QString& fileNameWithPath,
                          const QString& lastChosenFile, const QString& homeFolder,
                          PathStyle style = nativePathStyle());
