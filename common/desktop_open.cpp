// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_open.h"

#ifdef _WIN32
#include "windows_api.h"

// After windows.h, which they need.
#include <objbase.h>
#include <shellapi.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;
#endif

namespace zel {

#ifdef _WIN32
void openWithDesktop(const std::filesystem::path& file) {
    // The shell may hand the file to an extension that needs COM. The program
    // ends right after this call, so the shell must have finished launching
    // when it returns; and a type without a program asks nobody.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    request.lpVerb = L"open";
    request.lpFile = file.c_str();
    request.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&request);
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
}
#else
namespace {

bool hasDisplay() {
#ifdef __APPLE__
    return true;
#else
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
#endif
}

}  // namespace

void openWithDesktop(const std::filesystem::path& file) {
    if (!hasDisplay()) {
        return;
    }
#ifdef __APPLE__
    char opener[] = "open";
#else
    char opener[] = "xdg-open";
#endif
    std::string target = file.string();
    // A relative path that begins with a minus would be read as an option.
    if (target.starts_with('-')) {
        target = (std::filesystem::path(".") / file).string();
    }
    char* const arguments[] = {opener, target.data(), nullptr};

    // Detached in a session of its own with its output discarded, so the
    // opener neither writes into our console nor dies with it; never waited for.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    pid_t child = 0;
    posix_spawnp(&child, opener, &actions, &attributes, arguments, environ);

    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}
#endif

}  // namespace zel
