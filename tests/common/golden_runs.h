// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Parameters shared by the console programs' end-to-end tests: every golden
// case with every kind of line end.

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

}  // namespace zeltest
