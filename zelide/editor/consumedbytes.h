// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The memory of bytes that are read once, from the first to the last, given
// back to the system as the reading goes: a file's text handed to the engine
// then never stays in memory whole beside the engine's copy of it. Only where
// the array alone owns its bytes, and on systems that let pages go (Linux);
// elsewhere nothing is given back. Bytes read are gone: the array must not be
// read there again.

#include <QByteArray>

class ConsumedBytes {
public:
    explicit ConsumedBytes(QByteArray& bytes);

    // Everything before `end` has been read.
    void readUpTo(qsizetype end);

private:
    char* m_begin = nullptr;  // null: nothing is given back
    qsizetype m_givenBack = 0;
};
