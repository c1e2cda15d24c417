// SPDX-License-Identifier: GPL-3.0-or-later
// write_batch_files FOLDER: for every batch case, the editor's batch-line
// unit writes the batch file as the editor on Windows would, in the console's
// code page 437, into FOLDER/<case>/: "bytes", the file's bytes, and
// "folder", where the editor puts it and runs it.
#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "batch_cases.h"
#include "core/files/pathnames.h"
#include "core/tools/batchfiles.h"

namespace {

using batchcases::BatchCase;
using batchcases::Command;

// The characters of code page 437 from byte 128 on.
constexpr std::array<char16_t, 128> codePage437Upper = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// What the console's code page on the tests' Wine prefix holds, as the
// editor's encoder on Windows would give it; nothing for a character it lacks.
std::optional<QByteArray> toCodePage437(QStringView text) {
    QByteArray bytes;
    // Goes through UTF-16 units, not whole characters: one beyond U+FFFF arrives as two
    // surrogates, neither of which is in the table, so such a text is refused as well.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            bytes += static_cast<char>(c.unicode());
            continue;
        }
        const auto* const at =
            std::find(codePage437Upper.begin(), codePage437Upper.end(), c.unicode());
        if (at == codePage437Upper.end()) {
            // A single missing character refuses the whole text; a substitute would put a
            // different path into the batch file.
            return std::nullopt;
        }
        // The table starts at byte 128, so the index gives the byte: U+00FC stands at index 1 and
        // becomes 129.
        bytes += static_cast<char>(128 + (at - codePage437Upper.begin()));
    }
    return bytes;
}

QString q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

BatchText batchOf(const BatchCase& c) {
    switch (c.command) {
        case Command::Run:
            return runBatch(q(c.zelCompiler), q(c.fileNameWithPath), q(c.commandLineArgs),
                            toCodePage437);
        case Command::Console:
            return consoleBatch(q(c.zelCompiler), toCodePage437);
        // Needs only the document: the Cross Ref cases have no zelCompiler, and they expect
        // zelcrossref.exe in the IDE's folder, which is where folderOf has this batch file run.
        case Command::CrossRef:
            return crossRefBatch(q(c.fileNameWithPath), toCodePage437);
        case Command::PrettyPrinter:
            return prettyPrinterBatch(q(c.zelCompiler), q(c.IDEDirectory), q(c.fileNameWithPath),
                                      toCodePage437, PathStyle::Windows);
    }
    return {};
}

QString folderOf(const BatchCase& c) {
    const bool inTheDocumentsFolder = c.command == Command::Run || c.command == Command::Console;
    return inTheDocumentsFolder ? folderOfPath(q(c.fileNameWithPath), PathStyle::Windows)
                                : q(c.IDEDirectory);
}

bool writeFile(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    // Truncating leaves no tail of a longer file from an earlier run, and comparing the count
    // makes a short write a failure, as well as the -1 of a failed one.
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

bool writeCase(const QDir& folder, const BatchCase& c) {
    const BatchText batch = batchOf(c);
    // A problem reported by the batch-line unit ends the case before its folder is made, so no new
    // files appear for it.
    if (!batch.problem.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", c.name.c_str(), qPrintable(batch.problem));
        return false;
    }
    const QString caseFolder = folder.filePath(q(c.name));
    // mkpath also succeeds when the folder is already there, so the tool can run again over its
    // own output. The folder's path is stored in UTF-8 because the Windows test reads it back as
    // such, while the batch bytes stay in code page 437.
    return QDir().mkpath(caseFolder) && writeFile(caseFolder + "/bytes", batch.bytes) &&
           writeFile(caseFolder + "/folder", folderOf(c).toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_batch_files FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // This case is not in the batchCases() list, so it needs a call of its own.
    bool written = writeCase(folder, batchcases::realCrossReferenceCase());
    for (const BatchCase& c : batchcases::batchCases()) {
        // writeCase stands left of && so that it runs even after an earlier failure; one run then
        // reports the problem of every case, and the exit status is still 1.
        written = writeCase(folder, c) && written;
    }
    return written ? 0 : 1;
}
