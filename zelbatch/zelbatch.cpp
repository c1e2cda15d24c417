// SPDX-License-Identifier: GPL-3.0-or-later
// zelbatch FILE: runs a batch file written by the editor, line by line, as
// the Windows command interpreter would run those lines.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "batch_runner.h"
#include "file_io.h"
#include "platform.h"
#include "platform_args.h"

namespace {

constexpr int usageStatus = 2;
// The editor's batch files are a line or two; a source without end
// (a device, a FIFO kept open) must still end.
constexpr std::uint64_t largestBatchFile = 1 << 20;

int fail(int status, const std::string& message) {
    std::fputs(("zelbatch: " + message + "\n").c_str(), stderr);
    return status;
}

std::string pathVariable() {
    const char* path = std::getenv("PATH");
    return path ? path : "";
}

}  // namespace

int main(int argc, char** argv) {
    const auto arguments = zel::commandLineArguments(argc, argv);
    if (arguments.size() != 1) {
        return fail(usageStatus, "usage: zelbatch FILE (runs the batch file FILE)");
    }
    try {
        // Read whole before anything runs, so a batch file replaced meanwhile
        // does not change the lines still to come.
        const zel::ByteBuffer text =
            zel::readWholeFile(zel::pathFromArgument(arguments.front()), largestBatchFile);
        zelbatch::SearchPlaces places{std::filesystem::current_path(),
                                      zelbatch::platform::ownFolder(argc > 0 ? argv[0] : nullptr),
                                      pathVariable()};
        return zelbatch::runBatchText(text.view(), places);
    } catch (const zel::FileError& failure) {
        return fail(EXIT_FAILURE, failure.what());
    } catch (const std::filesystem::filesystem_error& failure) {
        return fail(EXIT_FAILURE, "cannot tell the working directory: " + failure.code().message());
    }
}
