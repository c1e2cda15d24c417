// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/editorgutter.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cmath>

#include "editor/editorengine.h"

namespace {

using Sci = QsciScintillaBase;

// Sizes are designed in pixels at 120 dpi; Qt's device-independent pixels are
// at 96 dpi.
constexpr double kDesignPixelToDip = 0.8;
constexpr std::array<double, 5> kDesignWidths = {30, 23, 5, 3, 13};  // in GutterPart order
constexpr int kLineNumberPadding = 4;  // the engine's gap right of the number, and a little air
// Beside the text at its designed size (11.4 points).
constexpr double kLineNumberPointSize = 8;
constexpr double kLineNumberShareOfText = kLineNumberPointSize / 11.4;
constexpr int kMinimumLineNumberDigits = 2;

const QColor kSeparatorBackground(Qt::white);
const QColor kBookmarkBackground(255, 255, 210);
constexpr int kBookmarkImageSize = 14;
const QColor kGray(128, 128, 128);

int margin(GutterPart part) {
    return static_cast<int>(part);
}

// Rounding each part's edges rather than each width keeps the gutter's total
// as designed.
int roundedEdge(std::size_t partsBefore) {
    double designEdge = 0;
    for (std::size_t part = 0; part < partsBefore; ++part) {
        designEdge += kDesignWidths[part];
    }
    return static_cast<int>(std::lround(designEdge * kDesignPixelToDip));
}

int digitCount(EnginePosition number) {
    int digits = 1;
    for (; number >= 10; number /= 10) {
        ++digits;
    }
    return digits;
}

// The engine's own character markers are drawn clipped to nothing in this
// version, so a bookmark's digit is an image.
QImage bookmarkImage(int digit) {
    QImage image(kBookmarkImageSize, kBookmarkImageSize, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(kGray);
    painter.setBrush(kBookmarkBackground);
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(kBookmarkImageSize - 4);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(digit));
    return image;
}

QColor buttonFace() {
    return QApplication::palette().color(QPalette::Button);
}

}  // namespace

EditorGutter::EditorGutter(QsciScintillaBase& engine) : m_engine(engine) {}

int EditorGutter::designedWidth(GutterPart part) {
    const auto index = static_cast<std::size_t>(part);
    return roundedEdge(index + 1) - roundedEdge(index);
}

void EditorGutter::configure() {
    sendToEngine(m_engine, Sci::SCI_SETMARGINS, 5);
    const struct {
        GutterPart part;
        int type;
        EnginePosition markerMask;
    } parts[] = {
        {GutterPart::Marks, Sci::SC_MARGIN_SYMBOL, kBookmarkMask},
        {GutterPart::LineNumbers, Sci::SC_MARGIN_NUMBER, 0},
        {GutterPart::ChangeMarks, Sci::SC_MARGIN_SYMBOL, 0},  // painted by ChangeMarks
        {GutterPart::Separator, Sci::SC_MARGIN_COLOUR, 0},
        {GutterPart::FoldMarks, Sci::SC_MARGIN_SYMBOL, Sci::SC_MASK_FOLDERS},
    };
    for (const auto& part : parts) {
        sendToEngine(m_engine, Sci::SCI_SETMARGINTYPEN, margin(part.part), part.type);
        sendToEngine(m_engine, Sci::SCI_SETMARGINMASKN, margin(part.part), part.markerMask);
        sendToEngine(m_engine, Sci::SCI_SETMARGINWIDTHN, margin(part.part),
                     designedWidth(part.part));
        // Sensitive: a click in the gutter is reported instead of selecting the line.
        sendToEngine(m_engine, Sci::SCI_SETMARGINSENSITIVEN, margin(part.part), 1);
    }
    m_engine.SendScintilla(Sci::SCI_SETMARGINBACKN,
                           static_cast<unsigned long>(margin(GutterPart::Separator)),
                           kSeparatorBackground);

    // Symbol and number parts are painted in the line-number style's colours.
    m_engine.SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_LINENUMBER, buttonFace());
    m_engine.SendScintilla(Sci::SCI_STYLESETFORE, Sci::STYLE_LINENUMBER, QColor(Qt::black));
    const QByteArray family = QApplication::font().family().toUtf8();
    sendTextToEngine(m_engine, Sci::SCI_STYLESETFONT, Sci::STYLE_LINENUMBER, family.constData());
    setLineNumberPoints(kLineNumberPointSize);
    sendToEngine(m_engine, Sci::SCI_STYLESETBOLD, Sci::STYLE_LINENUMBER, 0);

    for (int bookmark = 0; bookmark <= 9; ++bookmark) {
        m_engine.SendScintilla(Sci::SCI_MARKERDEFINERGBAIMAGE, static_cast<unsigned long>(bookmark),
                               bookmarkImage(bookmark));
    }
    m_engine.SendScintilla(Sci::SCI_SETFOLDMARGINCOLOUR, 1UL, buttonFace());
    m_engine.SendScintilla(Sci::SCI_SETFOLDMARGINHICOLOUR, 1UL, buttonFace());
    for (int marker = int{Sci::SC_MARKNUM_FOLDEREND}; marker <= int{Sci::SC_MARKNUM_FOLDEROPEN};
         ++marker) {
        m_engine.SendScintilla(Sci::SCI_MARKERSETFORE, static_cast<unsigned long>(marker), kGray);
        m_engine.SendScintilla(Sci::SCI_MARKERSETBACK, static_cast<unsigned long>(marker), kGray);
    }
    m_lineNumberDigits = 0;
    updateLineNumberWidth();
}

void EditorGutter::updateLineNumberWidth() {
    const int digits = std::max(kMinimumLineNumberDigits,
                                digitCount(sendToEngine(m_engine, Sci::SCI_GETLINECOUNT)));
    if (digits == m_lineNumberDigits) {
        return;
    }
    m_lineNumberDigits = digits;
    sendToEngine(m_engine, Sci::SCI_SETMARGINWIDTHN, margin(GutterPart::LineNumbers),
                 lineNumberWidthFor(digits));
}

void EditorGutter::followTextSize(double textPoints) {
    setLineNumberPoints(textPoints * kLineNumberShareOfText);
    m_lineNumberDigits = 0;  // the digits' width changed with their size
    updateLineNumberWidth();
}

void EditorGutter::setLineNumberPoints(double points) {
    sendToEngine(m_engine, Sci::SCI_STYLESETSIZEFRACTIONAL, Sci::STYLE_LINENUMBER,
                 std::lround(points * double{Sci::SC_FONT_SIZE_MULTIPLIER}));
}

int EditorGutter::lineNumberWidthFor(int digits) const {
    const QByteArray widestNumber(digits, '9');
    const EnginePosition textWidth = sendTextToEngine(
        m_engine, Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER, widestNumber.constData());
    return std::max(designedWidth(GutterPart::LineNumbers),
                    static_cast<int>(textWidth) + kLineNumberPadding);
}

QRect EditorGutter::partRect(GutterPart part, int height) const {
    EnginePosition left = 0;
    for (int before = 0; before < margin(part); ++before) {
        left += sendToEngine(m_engine, Sci::SCI_GETMARGINWIDTHN, before);
    }
    const EnginePosition width = sendToEngine(m_engine, Sci::SCI_GETMARGINWIDTHN, margin(part));
    return {static_cast<int>(left), 0, static_cast<int>(width), height};
}

void EditorGutter::paintSeparatorLine(QPainter& painter, int height) const {
    const QRect separator = partRect(GutterPart::Separator, height);
    const int x = separator.left() + separator.width() / 2;
    painter.setPen(kGray);
    painter.drawLine(x, 0, x, height);
}
