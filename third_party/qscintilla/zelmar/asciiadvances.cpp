// SPDX-License-Identifier: GPL-3.0-or-later
#include "asciiadvances.h"

#include <QCoreApplication>
#include <QPaintDevice>
#include <QString>
#include <QTextLayout>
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
    return table;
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
    for (int i = 0; i < length; ++i) {
        if (!isPrintableAscii(text[i])) {
            return false;
        }
    }
    // Summed as Qt sums them (exactly, in 64ths of a pixel), rounded once each.
    double x = 0;
    for (int i = 0; i < length; ++i) {
        x += m_advances[static_cast<size_t>(text[i] - kFirst)];
        positions[i] = static_cast<float>(x);
    }
    return true;
}

}  // namespace zelmar
