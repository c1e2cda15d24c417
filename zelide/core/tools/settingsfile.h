// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings file "zel.ini" in the IDE's folder. Line 1 holds the
// interpreter's path, the optional line 2 the start folder of the Open and
// Save dialogs; further lines are ignored. Widget-free.

#include <QByteArray>
#include <QString>

inline constexpr char SETTINGSFILENAME[] = "zel.ini";
// Two paths; a file of more is no settings file of the IDE's.
inline constexpr qint64 settingsFileSizeLimit = 1 << 20;

struct ZelSettings {
    QString zelCompiler;     // empty: no interpreter chosen
    QString initialUserDir;  // empty: the dialogs start in the platform's default folder
};

// Lines end at LF, CR LF or CR; both values lose blanks and control
// characters at both ends; a missing line reads as empty.
ZelSettings parseSettings(const QByteArray& bytes);

// What the IDE writes: the interpreter's path as the only line, ended by CR LF.
QByteArray settingsBytes(const QString& zelCompiler);

// Empty on success, otherwise the system's reason. Replaces the file
// atomically: on failure the previous file stays as it was.
QString writeSettingsFile(const QString& path, const QString& zelCompiler);
