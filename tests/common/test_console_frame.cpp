// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "console_frame.h"
#include "file_io.h"

namespace {

constexpr zel::ConsoleTexts texts{
    .programName = "prog",
    .resultFileName = "result.txt",
    .reportHeading = "Heading:",
    .errorPrefix = "Prog:  ",
    .notFoundPrefix = "Parameter 1: ",
};

struct FailureCase {
    std::string name;
    std::function<void()> work;
    std::string diagnostic;
};

void PrintTo(const FailureCase& failureCase, std::ostream* out) {
    *out << failureCase.name;
}

class ConsoleFrameFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ConsoleFrameFailures, EndTheProgramWithStatus1AndOneLineOnStandardError) {
    ::testing::internal::CaptureStderr();
    const int status = zel::runConsoleProgram(texts, GetParam().work);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), GetParam().diagnostic);
    EXPECT_EQ(status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleFrameFailures,
    ::testing::Values(
        FailureCase{"FileError",
                    [] { throw zel::FileError("cannot read 'a.zel': Is a directory"); },
                    "prog: cannot read 'a.zel': Is a directory\n"},
        FailureCase{"OutOfMemory", [] { throw std::bad_alloc(); }, "prog: out of memory\n"},
        FailureCase{"AnyOtherFailure", [] { throw std::length_error("too long"); },
                    "prog: too long\n"}),
    [](const auto& test) { return test.param.name; });

TEST(ConsoleFrame, WorkThatEndsNormallyGivesStatus0) {
    bool worked = false;
    EXPECT_EQ(zel::runConsoleProgram(texts, [&] { worked = true; }), 0);
    EXPECT_TRUE(worked);
}

}  // namespace
