// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bracket_check.h"
#include "reference_check.h"

namespace {

std::string reportInPieces(std::string_view text, std::size_t pieceSize) {
    zelbrackets::BracketChecker checker;
    for (std::size_t at = 0; at < text.size(); at += pieceSize) {
        checker.feed(text.substr(at, pieceSize));
    }
    return checker.report();
}

// Every cut of the text into pieces gives the literal definition's report.
void expectAgreesWithReference(std::string_view text) {
    const std::string expected = zeltest::referenceBracketReport(text);
    for (std::size_t pieceSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                                  std::size_t{64}, text.size() + 1}) {
        ASSERT_EQ(reportInPieces(text, pieceSize), expected)
            << "piece size " << pieceSize << ", text '" << text << "'";
    }
}

TEST(BracketChecker, AgreesWithTheLiteralDefinitionOnTrickyTexts) {
    const std::string texts[] = {
        "",
        "a;\r\n;b [\n",                // a CR LF between two semicolons
        "a ;\n; [\n",                  // a line feed between two semicolons
        "x \\\\\\\"y\" [\n",           // escape at the start of a piece
        "\\\\\\\\\"\n\\\\\"\"\n",      // runs of backslashes
        "k ;; \"a\nb\" c\nd [\n",      // a string inside a comment spans lines
        "k ;; \"a\n",                  // ... and is never closed
        "\x91\"\n]\n",                 // a comment opener before a quote
        std::string("a\0b\x1a [", 6),  // NUL, then Ctrl-Z ends the text
        "\r\r\n\n\r[\r",               // line ends of every kind
        "))))((((\n]]]]\n",            // counters deeply negative
    };
    for (const auto& text : texts) {
        expectAgreesWithReference(text);
    }
}

TEST(BracketChecker, AgreesWithTheLiteralDefinitionOnRandomTexts) {
    // Few distinct bytes, so the rare combinations come up often.
    const std::string alphabet = "[](){}\";\\\n\r\x91\x1a x";
    std::mt19937 random(20261215);
    for (int round = 0; round < 3000; ++round) {
        std::string text(random() % 40, ' ');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        expectAgreesWithReference(text);
    }
}

TEST(BracketChecker, HandlesLargeAndBinaryInput) {
    std::mt19937 random(7);
    std::string binary(1 << 20, '\0');
    for (char& c : binary) {
        c = static_cast<char>(random());
    }
    std::string oneLongLine;
    for (int i = 0; i < 200000; ++i) {
        oneLongLine += "a [b (\"c;;\") ;d] ";
    }
    const std::string inputs[] = {binary, oneLongLine, std::string(1 << 20, '\0'),
                                  std::string(1 << 20, '\x1a'), std::string(1 << 20, '"')};
    for (const auto& input : inputs) {
        EXPECT_EQ(reportInPieces(input, 256 << 10), zeltest::referenceBracketReport(input));
    }
}

TEST(BracketChecker, OnlyQuotesReportsTheLastLineOfTheOpenString) {
    // 3 quotes on line 1, none after: one per-line message and, since the
    // string runs to the end, one for the whole text at the line it opens on.
    EXPECT_EQ(reportInPieces("\"\"\"\nx\ny\n", 4),
              "Superficial Brackets Check:\r\n1:  Unbalanced \" \r\n1:  Unbalanced \" \r\n\r\n");
}

TEST(BracketChecker, ManyFindingsArePassedOnWhileTheFileIsStillRead) {
    std::string text;
    for (int line = 0; line < 200000; ++line) {
        text += "x \"\n";
    }
    text += "[\n";
    std::string report;
    std::size_t passedOnBeforeTheEnd = 0;
    zelbrackets::BracketChecker checker([&](std::string_view part) { report.append(part); });
    for (std::size_t at = 0; at < text.size(); at += 4096) {
        checker.feed(std::string_view(text).substr(at, 4096));
    }
    passedOnBeforeTheEnd = report.size();
    checker.finish();
    EXPECT_GT(passedOnBeforeTheEnd, 0u);
    EXPECT_LT(passedOnBeforeTheEnd, report.size());
    EXPECT_TRUE(report == zeltest::referenceBracketReport(text));
}

}  // namespace
