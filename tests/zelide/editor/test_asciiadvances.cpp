// SPDX-License-Identifier: GPL-3.0-or-later
// The editor component measures printable ASCII from a table of advances:
// the positions must be those Qt's text layout gives, in the editor's fonts.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QTextLayout>
#include <QWidget>
#include <vector>

#include "asciiadvances.h"

namespace {

using zelmar::AsciiAdvances;

// As the component measures text without the table.
std::vector<float> layoutPositions(const QByteArray& text, const QFont& font,
                                   QPaintDevice* device) {
    QTextLayout layout(QString::fromLatin1(text), font, device);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    std::vector<float> positions;
    for (qsizetype i = 0; i < text.size(); ++i) {
        positions.push_back(static_cast<float>(line.cursorToX(static_cast<int>(i + 1))));
    }
    return positions;
}

std::vector<float> tablePositions(const AsciiAdvances& advances, const QByteArray& text) {
    std::vector<float> positions(static_cast<size_t>(text.size()));
    EXPECT_TRUE(
        advances.measure(text.constData(), static_cast<int>(text.size()), positions.data()));
    return positions;
}

QByteArray everyPrintableCharacter() {
    QByteArray all;
    for (char c = AsciiAdvances::kFirst; c <= AsciiAdvances::kLast; ++c) {
        all += c;
    }
    return all;
}

const QByteArray kTexts[] = {
    "a",
    "print greeting",
    "count: 42 ; a comment",
    "   leading blanks",
    "trailing blanks   ",
    "    ",
    "[a: 1 b: 2 print a print b]",
    "\"a string\" print \"x\"",
    "AV To Wa fi ffl -> == != <= >= ===",
    everyPrintableCharacter(),
    QByteArray("word and more words, ").repeated(15),
};

QFont editorFont(qreal points, bool bold) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setBold(bold);
    font.setPointSizeF(points);
    return font;
}

class AsciiAdvancesTest : public ::testing::Test {
protected:
    QWidget m_device;  // the editor measures on its widget
};

TEST_F(AsciiAdvancesTest, EditorFontsAtEverySizeGiveTheLayoutsPositions) {
    for (const qreal points : {6.0, 8.0, 10.0, 10.5, 12.0, 14.0, 20.0, 36.0}) {
        for (const bool bold : {true, false}) {
            const QFont font = editorFont(points, bold);
            SCOPED_TRACE(font.toString().toStdString());
            const AsciiAdvances* advances = AsciiAdvances::forFont(font, &m_device);
            ASSERT_NE(advances, nullptr) << "the editor's font must take the fast way";
            for (const QByteArray& text : kTexts) {
                SCOPED_TRACE(text.toStdString());
                EXPECT_EQ(tablePositions(*advances, text), layoutPositions(text, font, &m_device));
            }
        }
    }
}

TEST_F(AsciiAdvancesTest, FontsThatShapePairsInContextAreRefused) {
    QFont kerned = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    kerned.setPointSize(24);
    kerned.setKerning(true);
    const QByteArray pair("AV");
    const std::vector<float> together = layoutPositions(pair, kerned, &m_device);
    const float alone = layoutPositions("A", kerned, &m_device).front();
    if (together.front() == alone) {
        GTEST_SKIP() << "the system font does not kern \"AV\" here";
    }
    EXPECT_EQ(AsciiAdvances::forFont(kerned, &m_device), nullptr);
}

TEST_F(AsciiAdvancesTest, TextBeyondPrintableAsciiIsLeftToTheLayout) {
    const AsciiAdvances* advances = AsciiAdvances::forFont(editorFont(10, true), &m_device);
    ASSERT_NE(advances, nullptr);
    for (const QByteArray& text : {QByteArray("a\tb"), QByteArray("caf\xc3\xa9"),
                                   QByteArray("a\x7f"), QByteArray("\x1f"), QByteArray("end\n")}) {
        SCOPED_TRACE(text.toStdString());
        std::vector<float> positions(static_cast<size_t>(text.size()), -1.0f);
        EXPECT_FALSE(
            advances->measure(text.constData(), static_cast<int>(text.size()), positions.data()));
        EXPECT_EQ(positions, std::vector<float>(positions.size(), -1.0f));
    }
}

}  // namespace
