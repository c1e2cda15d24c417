// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks and inputs shared by the console programs' end-to-end tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "console_sandbox.h"
#include "sanitizer_build.h"

namespace zeltest {

// A failure: a status other than 0, one line on standard error naming
// `file`, nothing printed.
inline void expectFailureNaming(const RunResult& run, const std::string& file) {
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_NE(run.standardError.find(file), std::string::npos) << run.standardError;
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1)
        << run.standardError;
    EXPECT_EQ(run.standardOutput, "");
}

// A program of at least `size` bytes with many distinct words, numbers and
// strings, different for each seed.
inline std::string generatedProgram(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) {
        text += "name" + std::to_string(random() % 5000) + ": print [\"text " +
                std::to_string(random() % 100) + "\" " + std::to_string(random() % 1000) + "]\n";
    }
    return text;
}

}  // namespace zeltest
