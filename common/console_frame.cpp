// SPDX-License-Identifier: GPL-3.0-or-later
#include "console_frame.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <system_error>

#include "desktop_open.h"
#include "file_io.h"
#include "platform_args.h"
#include "platform_files.h"

namespace zel {

std::filesystem::path resultFileInWorkingDirectory(const ConsoleTexts& texts) {
    return std::filesystem::path(".") / std::filesystem::path(texts.resultFileName);
}

void ERROR(const ConsoleTexts& texts, std::string_view MESSAGE) {
    std::string report;
    report.append(texts.reportHeading).append(CRLF);
    report.append(texts.errorPrefix).append(MESSAGE).append(CRLF);
    const auto resultFile = resultFileInWorkingDirectory(texts);
    writeFileAtomically(resultFile, report);
    openWithDesktop(resultFile);
    std::exit(EXIT_SUCCESS);
}

std::string GETPARAMS(const ConsoleTexts& texts, const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) {
        ERROR(texts, "  needs 1 parameter only.");
    }
    const std::string& P1 = arguments.front();
    std::error_code ec;
    const auto status = std::filesystem::status(pathFromArgument(P1), ec);
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
        ERROR(texts, std::string(texts.notFoundPrefix) + P1 + " - file not found!");
    }
    return P1;
}

namespace {

int failedWith(const ConsoleTexts& texts, const char* reason) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(texts.programName.size()),
                 texts.programName.data(), reason);
    return EXIT_FAILURE;
}

}  // namespace

int runConsoleProgram(const ConsoleTexts& texts, const std::function<void()>& work) {
    platform::keepFileSizeLimitFromEndingTheProgram();
    try {
        work();
        return EXIT_SUCCESS;
    } catch (const std::bad_alloc&) {
        return failedWith(texts, "out of memory");
    } catch (const std::exception& failure) {
        return failedWith(texts, failure.what());
    }
}

}  // namespace zel
