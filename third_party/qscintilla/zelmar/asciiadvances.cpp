// SPDX-License-Identifier: GPL-3.0-or-later
#include "asciiadvances.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QString>
#include <QTextLayout>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <map>

namespace zelmar {

namespace {

// Every printable character before every other, with a blank at both ends:
// a font that shapes no pair gives each character one advance throughout.
QString everyPair() {
    QString pairs(QLatin1Char(' '));
    for (char first = AsciiAdvances::kFirst; first <= AsciiAdvances::kLast; ++first) {
        for (char second = AsciiAdvances::kFirst; second <= AsciiAdvances::kLast; ++second) {
            pairs += QLatin1Char(first);
            pairs += QLatin1Char(second);
        }
    }
    pairs += QLatin1Char(' ');
    return pairs;
}

// The tables of the fonts met so far, freed with the application object
// (a font must not outlive it, as a static object would).
struct FontTables {
    // A map, whose entries stay where they are as it grows.
    std::map<QString, std::optional<AsciiAdvances>> byKey;
    // Text is measured a segment at a time, mostly in one font: the last
    // one asked for is told without making its key.
    QFont lastFont;
    int lastDpiX = -1;
    int lastDpiY = -1;
    const AsciiAdvances* lastAdvances = nullptr;
};

FontTables* theFontTables = nullptr;

FontTables& fontTables() {
    if (theFontTables == nullptr) {
        theFontTables = new FontTables;
        qAddPostRoutine([] {
            delete theFontTables;
            theFontTables = nullptr;
        });
    }
    return *theFontTables;
}

bool isPrintableAscii(char byte) {
    return byte >= AsciiAdvances::kFirst && byte <= AsciiAdvances::kLast;
}

bool allPrintableAscii(const char* text, int length) {
    return std::all_of(text, text + length, isPrintableAscii);
}

QString everyCharacter() {
    QString all;
    for (char character = AsciiAdvances::kFirst; character <= AsciiAdvances::kLast; ++character) {
        all += QLatin1Char(character);
    }
    return all;
}

}  // namespace

std::optional<AsciiAdvances> AsciiAdvances::build(const QFont& font, const QPaintDevice* device) {
    // Laid out in pieces that overlap by a character, so that every pair is
    // seen: finding a position costs the layout as much as the text before it.
    constexpr qsizetype kPiece = 256;
    const QString pairs = everyPair();
    AsciiAdvances table;
    std::array<bool, kCount> seen{};
    for (qsizetype from = 0; from + 1 < pairs.size(); from += kPiece) {
        const QString piece = pairs.mid(from, kPiece + 1);
        // The layout only reads the device's resolution.
        QTextLayout layout(piece, font, const_cast<QPaintDevice*>(device));
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        double previous = line.cursorToX(0);
        for (int i = 0; i < piece.size(); ++i) {
            const double next = line.cursorToX(i + 1);
            const auto index = static_cast<size_t>(piece[i].unicode() - kFirst);
            const double advance = next - previous;
            if (seen[index] && table.m_advances[index] != advance) {
                return std::nullopt;
            }
            table.m_advances[index] = advance;
            seen[index] = true;
            previous = next;
        }
    }
    table.takeGlyphs(device != nullptr ? QFont(font, device) : font);
    return table;
}

// The font as resolved for the device, whose engine drawText takes for this text.
void AsciiAdvances::takeGlyphs(const QFont& font) {
    const QRawFont glyphFont = QRawFont::fromFont(font, QFontDatabase::Latin);
    const QList<quint32> glyphs = glyphFont.glyphIndexesForString(everyCharacter());
    if (!glyphFont.isValid() || glyphs.size() != kCount || glyphs.contains(0)) {
        return;
    }
    std::copy(glyphs.begin(), glyphs.end(), m_glyphs.begin());
    m_glyphFont = glyphFont;
    m_widestAdvance = *std::max_element(m_advances.begin(), m_advances.end());
}

const AsciiAdvances* AsciiAdvances::forFont(const QFont& font, const QPaintDevice* device) {
    // A handful of fonts in a session; the bound only guards against zooming forever.
    constexpr size_t kMostFonts = 64;
    FontTables& tables = fontTables();
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    if (dpiX == tables.lastDpiX && dpiY == tables.lastDpiY && font == tables.lastFont) {
        return tables.lastAdvances;
    }
    const QString key = font.key() + QLatin1Char('@') + QString::number(dpiX) + QLatin1Char('x') +
                        QString::number(dpiY);
    auto found = tables.byKey.find(key);
    if (found == tables.byKey.end()) {
        if (tables.byKey.size() >= kMostFonts) {
            tables.byKey.clear();
        }
        found = tables.byKey.emplace(key, build(font, device)).first;
    }
    tables.lastFont = font;
    tables.lastDpiX = dpiX;
    tables.lastDpiY = dpiY;
    tables.lastAdvances = found->second.has_value() ? &*found->second : nullptr;
    return tables.lastAdvances;
}

bool AsciiAdvances::measure(const char* text, int length, float* positions) const {
    if (!allPrintableAscii(text, length)) {
        return false;
    }
    // Summed as Qt sums them (exactly, in 64ths of a pixel), rounded once each.
    double x = 0;
    for (int i = 0; i < length; ++i) {
        x += m_advances[static_cast<size_t>(text[i] - kFirst)];
        positions[i] = static_cast<float>(x);
    }
    return true;
}

bool AsciiAdvances::draw(QPainter& painter, const QPointF& origin, const char* text,
                         int length) const {
    // Other transforms place glyphs by other rules.
    if (!m_glyphFont.isValid() || painter.worldTransform().type() != QTransform::TxNone ||
        !allPrintableAscii(text, length)) {
        return false;
    }
    // drawText places the first glyph at the start cut to 64ths of a pixel
    // (towards zero) and adds the advances, which are in 64ths, exactly.
    constexpr double kSteps = 64;
    const QPointF start(std::trunc(origin.x() * kSteps) / kSteps, origin.y());
    // A glyph may reach a little beyond its advance (italics, overhangs).
    const double shownFrom = -start.x() - 2 * m_widestAdvance;
    const double shownTo = painter.device()->width() - start.x() + 2 * m_widestAdvance;
    QVarLengthArray<quint32, 256> glyphs;
    QVarLengthArray<QPointF, 256> positions;
    double x = 0;
    for (int i = 0; i < length && x < shownTo; ++i) {
        const auto index = static_cast<size_t>(text[i] - kFirst);
        if (x + m_advances[index] > shownFrom) {
            glyphs.append(m_glyphs[index]);
            positions.append(QPointF(x, 0));
        }
        x += m_advances[index];
    }
    if (glyphs.isEmpty()) {
        return true;
    }
    QGlyphRun run;
    run.setRawFont(m_glyphFont);
    run.setRawData(glyphs.constData(), positions.constData(), static_cast<int>(glyphs.size()));
    painter.drawGlyphRun(start, run);
    return true;
}

}  // namespace zelmar
