// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for a program that the tests start through a batch file or the
// shell's "open": appends to the file that ZELTEST_RECORD names where it was
// found, its working directory and its arguments as it received them, in
// UTF-8, one block a run. As the interpreter running the pretty-printer
// script (first argument "...zelpp.zel", second the program) it also does the
// script's part: the program with a comment added as the result beside it,
// and one remark in the status file.
#include "windows_api.h"

// After windows.h, which it needs.
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    const auto bytes = std::filesystem::path(text).u8string();
    return std::string(bytes.begin(), bytes.end());
}

std::wstring environmentVariable(const wchar_t* name) {
    std::wstring value(32768, L'\0');
    const DWORD size =
        GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    value.resize(size < value.size() ? size : 0);
    return value;
}

void prettyPrint(const std::filesystem::path& program) {
    const std::filesystem::path folder = program.parent_path();
    std::ifstream source(program, std::ios::binary);
    std::ofstream result(folder / "zelpp-result.zel", std::ios::binary);
    result << source.rdbuf() << ";; formatted\r\n";
    std::ofstream(folder / "zelpp-status.txt", std::ios::binary) << "Warning: one remark\r\n";
}

bool runsThePrettyPrinter(int count, wchar_t** arguments) {
    return count == 3 && std::filesystem::path(arguments[1]).filename() == L"zelpp.zel";
}

}  // namespace

int main() {
    const std::wstring recordFile = environmentVariable(L"ZELTEST_RECORD");
    if (recordFile.empty()) {
        return 0;
    }
    std::wstring buffer(32768, L'\0');
    GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    std::string record = "exe " + utf8(buffer.c_str()) + "\n";
    GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    record += "cwd " + utf8(buffer.c_str()) + "\n";
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i) {
        record += "arg " + utf8(arguments[i]) + "\n";
    }
    if (runsThePrettyPrinter(count, arguments)) {
        prettyPrint(arguments[2]);
    }
    LocalFree(arguments);
    record += "end\n";

    const HANDLE out = CreateFileW(recordFile.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool ok =
        out != INVALID_HANDLE_VALUE &&
        WriteFile(out, record.data(), static_cast<DWORD>(record.size()), &written, nullptr) &&
        written == record.size();
    if (out != INVALID_HANDLE_VALUE) {
        CloseHandle(out);
    }
    return ok ? 0 : 1;
}
