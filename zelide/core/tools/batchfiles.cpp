// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tools/batchfiles.h"

#ifdef Q_OS_WIN
#include "windows_api.h"
#endif

using namespace Qt::StringLiterals;

namespace {

const QString nothingStarted = QStringLiteral("\r\nNothing was started.");

// The command interpreter ends a line at either character: what follows
// would run as a command of its own.
bool holdsLineBreak(QStringView text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

// Collects a batch file's pieces in its encoding; the first piece that cannot
// be written decides the problem, and the rest is of no use.
class BatchWriter {
public:
    explicit BatchWriter(const BatchEncoder& encoder) : m_encoder(encoder) {}

    // Text of the IDE's own: ASCII, the same bytes in every code page.
    BatchWriter& text(QLatin1StringView literal) {
        if (m_text.problem.isEmpty()) {
            m_text.bytes += QByteArrayView(literal.data(), literal.size());
        }
        return *this;
    }

    // A path in double quotes, with each '%' doubled so the command
    // interpreter passes it on as it is.
    BatchWriter& quotedPath(const QString& path) {
        if (path.contains(u'"')) {
            return fail(QStringLiteral("This path holds a double quote, which a batch file "
                                       "cannot pass on to a program:\r\n") +
                        path + nothingStarted);
        }
        if (holdsLineBreak(path)) {
            return fail(QStringLiteral("This path holds a line break, which a batch file "
                                       "cannot pass on to a program:\r\n") +
                        path + nothingStarted);
        }
        QString escaped = path;
        escaped.replace(u'%', QStringLiteral("%%"));
        return text("\""_L1)
            .append(escaped, QStringLiteral("This path holds characters that the console's "
                                            "code page cannot show:\r\n") +
                                 path + nothingStarted)
            .text("\""_L1);
    }

    // The user's own command line, unchanged.
    BatchWriter& runArguments(const QString& commandLineArgs) {
        if (const QString problem = runArgumentsProblem(commandLineArgs); !problem.isEmpty()) {
            return fail(problem + nothingStarted);
        }
        return append(commandLineArgs,
                      QStringLiteral("The run arguments hold characters that the console's "
                                     "code page cannot show:\r\n") +
                          commandLineArgs + nothingStarted);
    }

    BatchWriter& endLine() { return text("\r\n"_L1); }

    BatchText result() const { return m_text; }

private:
    BatchWriter& append(QStringView piece, const QString& problemIfUnencodable) {
        if (!m_text.problem.isEmpty()) {
            return *this;
        }
        const std::optional<QByteArray> bytes = m_encoder(piece);
        if (!bytes) {
            return fail(problemIfUnencodable);
        }
        m_text.bytes += *bytes;
        return *this;
    }

    BatchWriter& fail(const QString& problem) {
        if (m_text.problem.isEmpty()) {
            m_text.problem = problem;
            m_text.bytes.clear();
        }
        return *this;
    }

    const BatchEncoder& m_encoder;
    BatchText m_text;
};

#ifdef Q_OS_WIN
// A console window reads batch files in the OEM code page unless the user
// changed it; a character it cannot hold is refused, not replaced.
std::optional<QByteArray> toConsoleCodePage(QStringView text) {
    if (text.isEmpty()) {
        return QByteArray();
    }
    const UINT codePage = GetOEMCP();
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int length = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    BOOL* const replaced = utf8 ? nullptr : &usedDefault;
    const int size =
        WideCharToMultiByte(codePage, flags, wide, length, nullptr, 0, nullptr, replaced);
    if (size <= 0 || usedDefault) {
        return std::nullopt;
    }
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(codePage, flags, wide, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}
#else
std::optional<QByteArray> toUtf8(QStringView text) {
    if (!text.isValidUtf16()) {
        return std::nullopt;
    }
    return text.toUtf8();
}
#endif

}  // namespace

QString runArgumentsProblem(const QString& commandLineArgs) {
    if (!holdsLineBreak(commandLineArgs)) {
        return {};
    }
    return QStringLiteral(
               "The run arguments hold a line break, which a batch file cannot pass "
               "on to a program:\r\n") +
           commandLineArgs;
}

BatchEncoder commandInterpreterEncoder() {
#ifdef Q_OS_WIN
    return toConsoleCodePage;
#else
    return toUtf8;
#endif
}

BatchText runBatch(const QString& zelCompiler, const QString& fileNameWithPath,
                   const QString& commandLineArgs, const BatchEncoder& encoder) {
    return BatchWriter(encoder)
        .quotedPath(zelCompiler)
        .text(" --no-color "_L1)
        .text(" "_L1)
        .quotedPath(fileNameWithPath)
        .text(" "_L1)
        .runArguments(commandLineArgs)
        .endLine()
        .text("pause"_L1)
        .endLine()
        .result();
}

BatchText consoleBatch(const QString& zelCompiler, const BatchEncoder& encoder) {
    return BatchWriter(encoder)
        .quotedPath(zelCompiler)
        .text(" --no-color "_L1)
        .endLine()
        .text("pause"_L1)
        .endLine()
        .result();
}

BatchText crossRefBatch(const QString& fileNameWithPath, const BatchEncoder& encoder) {
    return BatchWriter(encoder)
        .text("zelcrossref.exe "_L1)
        .quotedPath(fileNameWithPath)
        .endLine()
        .result();
}

BatchText prettyPrinterBatch(const QString& zelCompiler, const QString& IDEDirectory,
                             const QString& fileNameWithPath, const BatchEncoder& encoder,
                             PathStyle style) {
    return BatchWriter(encoder)
        .quotedPath(zelCompiler)
        .text(" "_L1)
        .quotedPath(joinPath(IDEDirectory, QString::fromLatin1(PRETTYPRINTERSCRIPT), style))
        .text(" "_L1)
        .text(" "_L1)
        .quotedPath(fileNameWithPath)
        .endLine()
        .result();
}
