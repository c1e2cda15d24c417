// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The batch files through which the IDE starts every program: their names,
// their lines and their bytes. Widget-free.
//
// The lines are built from paths that may come from anywhere. The command
// interpreter would expand "%NAME%" inside them, so every '%' of a path is
// doubled; a path holding a double quote cannot be quoted at all, one holding
// a line break would start a line of its own, and one the batch file's
// encoding cannot hold would reach the program mangled: each stops the
// command before anything is written.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

#include "core/files/pathnames.h"

inline constexpr char RUNBATCHFILE[] = "docomp.bat";
inline constexpr char CONSOLEBATCHFILE[] = "dorun-repl.bat";
inline constexpr char CROSSREFBATCHFILE[] = "dorun-cross.bat";
inline constexpr char PRETTYPRINTERBATCHFILE[] = "dorun-zelpp.bat";
inline constexpr char PRETTYPRINTERSCRIPT[] = "zelpp.zel";

// A text in the batch file's encoding; nothing when the encoding cannot hold it.
using BatchEncoder = std::function<std::optional<QByteArray>(QStringView)>;

// What the command interpreter reads: the console's code page on Windows,
// UTF-8 elsewhere.
BatchEncoder commandInterpreterEncoder();

// Why run arguments cannot go into a batch line (a line break would start a
// line of its own); empty when they can.
QString runArgumentsProblem(const QString& commandLineArgs);

// A batch file's bytes, every line ended by CR LF, or why it cannot be written.
struct BatchText {
    QByteArray bytes;
    QString problem;  // empty when the bytes can be written
};

// Run: the interpreter on the program with the run arguments, then "pause".
BatchText runBatch(const QString& zelCompiler, const QString& fileNameWithPath,
                   const QString& commandLineArgs, const BatchEncoder& encoder);
// Console: the interpreter alone, then "pause".
BatchText consoleBatch(const QString& zelCompiler, const BatchEncoder& encoder);
// Cross Ref: the cross-referencer, found in the IDE's folder, on the program.
BatchText crossRefBatch(const QString& fileNameWithPath, const BatchEncoder& encoder);
// Zel pp: the interpreter with the pretty-printer script of the IDE's folder
// and the program.
BatchText prettyPrinterBatch(const QString& zelCompiler, const QString& IDEDirectory,
                             const QString& fileNameWithPath, const BatchEncoder& encoder,
                             PathStyle style = nativePathStyle());
