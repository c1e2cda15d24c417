// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every file the window reads comes through here: regular files only (opening
// a FIFO would hold the window until a writer came, and a device may never
// end), no larger than a bound that fits what the file is for, and read whole
// or not at all. Widget-free.

#include <QByteArray>
#include <QString>

// Empty on success, with the file's whole content in `bytes`; otherwise the
// system's reason, or why the file was refused, and `bytes` is as it was.
// Running out of memory is one of the reasons, not the end of the program.
QString readRegularFile(const QString& path, qint64 sizeLimit, QByteArray& bytes);
