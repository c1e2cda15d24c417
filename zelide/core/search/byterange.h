// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Byte positions in a UTF-8 text, end exclusive. Widget-free.
struct ByteRange {
    qsizetype start = 0;
    qsizetype end = 0;

    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};
