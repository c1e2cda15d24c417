// SPDX-License-Identifier: GPL-3.0-or-later
// The editor component measures and draws printable ASCII from a table of
// advances: the positions must be those Qt's text layout gives, and the
// pixels those QPainter::drawText gives, in the editor's fonts.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>
#include <cmath>
#include <string>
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

QImage whiteImage(int width, int height, int dotsPerInch) {
    constexpr double kMetresPerInch = 0.0254;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dotsPerInch / kMetresPerInch)));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    image.fill(Qt::white);
    return image;
}

// A line of text drawn by `draw` from the baseline point `origin`.
template <typename Draw>
QImage drawnLine(const QFont& font, int dotsPerInch, const QPointF& origin, Draw draw) {
    QImage image = whiteImage(900, 3 * QFontMetrics(font).height(), dotsPerInch);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    draw(painter, origin);
    return image;
}

// Every text, from starts between pixels too, and far to the left of the
// image, so that the text both begins and ends beyond its edges.
void expectDrawnAsByTheLayout(const QFont& font, int dotsPerInch) {
    const QPointF origins[] = {{0, 30}, {3.3, 30.5}, {10.5, 31}, {-1234.6, 30}};
    const QImage device = whiteImage(1, 1, dotsPerInch);
    const AsciiAdvances* advances = AsciiAdvances::forFont(font, &device);
    ASSERT_NE(advances, nullptr);
    for (const QByteArray& text : kTexts) {
        for (const QPointF& origin : origins) {
            SCOPED_TRACE(text.toStdString() + " from " + std::to_string(origin.x()));
            const QImage byLayout =
                drawnLine(font, dotsPerInch, origin, [&](QPainter& painter, const QPointF& at) {
                    painter.drawText(at, QString::fromLatin1(text));
                });
            const QImage byTable =
                drawnLine(font, dotsPerInch, origin, [&](QPainter& painter, const QPointF& at) {
                    EXPECT_TRUE(advances->draw(painter, at, text.constData(),
                                               static_cast<int>(text.size())));
                });
            EXPECT_TRUE(byTable == byLayout);
        }
    }
}

TEST_F(AsciiAdvancesTest, EditorFontsAreDrawnWithTheLayoutsPixels) {
    for (const int dotsPerInch : {96, 120}) {
        for (const qreal points : {8.0, 10.5, 11.4, 14.0, 20.0}) {
            for (const bool bold : {true, false}) {
                const QFont font = editorFont(points, bold);
                SCOPED_TRACE(font.toString().toStdString() + " at " + std::to_string(dotsPerInch) +
                             " dpi");
                expectDrawnAsByTheLayout(font, dotsPerInch);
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
        const QImage untouched =
            drawnLine(editorFont(10, true), 96, {}, [](QPainter&, const QPointF&) {});
        const QImage drawn =
            drawnLine(editorFont(10, true), 96, {0, 20}, [&](QPainter& painter, const QPointF& at) {
                EXPECT_FALSE(
                    advances->draw(painter, at, text.constData(), static_cast<int>(text.size())));
            });
        EXPECT_TRUE(drawn == untouched);
    }
}

}  // namespace
