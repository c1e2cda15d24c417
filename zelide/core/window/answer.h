// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The answer to one of the editor's questions: the platform's numbers for
// the buttons of a message dialog. Widget-free.

enum class Answer {
    Other = 0,   // any other outcome
    Cancel = 2,  // also a question closed without a button
    Yes = 6,
    No = 7,
};
