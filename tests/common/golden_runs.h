// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Parameters shared by the console programs' end-to-end tests: every golden
// case with every kind of line end, and error-report cases.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "golden_cases.h"

namespace zeltest {

struct GoldenRun {
    GoldenCase golden;
    LineEnding ending;
};

inline void PrintTo(const GoldenRun& run, std::ostream* out) {
    *out << run.golden.name << " with " << lineEndingName(run.ending);
}

// Every case in `folder`, once with each kind of line end.
inline std::vector<GoldenRun> goldenRuns(const std::filesystem::path& folder) {
    std::vector<GoldenRun> runs;
    for (const auto& golden : loadGoldenCases(folder)) {
        for (auto ending : allLineEndings) {
            runs.push_back({golden, ending});
        }
    }
    return runs;
}

inline std::string goldenRunName(const ::testing::TestParamInfo<GoldenRun>& test) {
    return test.param.golden.name + "_" + std::string(lineEndingName(test.param.ending));
}

struct ErrorCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string expected;
};

inline void PrintTo(const ErrorCase& errorCase, std::ostream* out) {
    *out << errorCase.name;
}

inline std::string errorCaseName(const ::testing::TestParamInfo<ErrorCase>& test) {
    return test.param.name;
}

}  // namespace zeltest
