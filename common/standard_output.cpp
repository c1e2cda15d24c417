// SPDX-License-Identifier: GPL-3.0-or-later
#include "standard_output.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "file_io.h"

namespace zel {
namespace {

void useBinaryMode() {
#ifdef _WIN32
    static const bool binary = _setmode(_fileno(stdout), _O_BINARY) != -1;
    (void)binary;
#endif
}

}  // namespace

void writeStandardOutput(std::string_view bytes) {
    useBinaryMode();
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    if (!written || std::fflush(stdout) != 0) {
        throw FileError("cannot write 'standard output': " +
                        std::generic_category().message(errno ? errno : EIO));
    }
}

}  // namespace zel
