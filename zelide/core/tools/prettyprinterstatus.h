// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pretty-printer script's status file, "zelpp-status.txt": one message a
// line; a line holding "Error" refuses the result, one holding "Warning" is a
// remark to show. Widget-free.

#include <QByteArray>
#include <QString>

inline constexpr char PRETTYPRINTERSTATUSFILE[] = "zelpp-status.txt";
inline constexpr char PRETTYPRINTERRESULTFILE[] = "zelpp-result.zel";
inline constexpr char PRETTYPRINTERBACKUPFILE[] = "safeOriginal.zel";
// Messages for a person to read; more than this is not the script's status.
inline constexpr qint64 statusFileSizeLimit = 4 << 20;

struct PrettyPrinterStatus {
    QString allMessage;  // every line, each followed by CR LF
    int errorCount = 0;  // lines that hold "Error", exactly so capitalised
    int warnCount = 0;   // lines that hold "Warning"; a line may count for both
};

// Lines end at LF, CR LF or a lone CR; a last line without an ending is still
// a line. The script's text is UTF-8, or else read as Latin-1.
PrettyPrinterStatus judgeStatus(const QByteArray& statusBytes);

// How much of the status a message box shows, so that it stays smaller than
// any screen: this many lines, each at most this many characters.
inline constexpr int shownStatusLines = 20;
inline constexpr int shownStatusColumns = 200;

// The status lines as a message shows them: all of them, each followed by CR
// LF, when they fit; otherwise the first ones, and a last line that says how
// many more there are and that `statusFile` holds them all.
QString statusLinesToShow(const PrettyPrinterStatus& status, const QString& statusFile);
