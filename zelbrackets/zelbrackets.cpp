// SPDX-License-Identifier: GPL-3.0-or-later
// zelbrackets SOURCE: counts brackets and double quotes outside strings and
// comments and writes its findings to "brackets-result.txt" in the working
// directory.
#include <optional>
#include <string_view>

#include "bracket_check.h"
#include "console_frame.h"
#include "file_io.h"
#include "platform_args.h"

namespace {

constexpr zel::ConsoleTexts texts{
    .programName = "zelbrackets",
    .resultFileName = "brackets-result.txt",
    .reportHeading = "Superficial Brackets Check:",
    .errorPrefix = "Bracket Check:  ",
    .notFoundPrefix = "Parameter 1: ",
};

}  // namespace

int main(int argc, char** argv) {
    return zel::runConsoleProgram(texts, [&] {
        const std::string INFILESTRING =
            zel::GETPARAMS(texts, zel::commandLineArguments(argc, argv));
        // Created when the report's first part is ready: at the end, unless
        // the findings are many.
        std::optional<zel::AtomicFileWriter> report;
        zelbrackets::BracketChecker checker([&](std::string_view reportPart) {
            if (!report) {
                report.emplace(zel::resultFileInWorkingDirectory(texts));
            }
            report->write(reportPart);
        });
        zelbrackets::PROCESSLINES(zel::pathFromArgument(INFILESTRING), checker);
        checker.finish();
        report->commit();
    });
}
