// SPDX-License-Identifier: GPL-3.0-or-later
// zelmar patch: a fast way to measure and draw printable ASCII text. Qt's
// text layout costs about a microsecond a byte, which made every edit of a
// line of megabytes take seconds, and drawing a run of text lays it out
// again at every paint; most program text is printable ASCII in a font that
// lays each such character out the same wherever it stands.
#pragma once

#include <QFont>
#include <QRawFont>
#include <array>
#include <optional>

class QPaintDevice;
class QPainter;
class QPointF;

namespace zelmar {

class AsciiAdvances {
public:
    // The font's advances, or none when the font lays some printable ASCII
    // character out differently next to another (kerning, ligatures). Built
    // once for each font and device resolution.
    static const AsciiAdvances* forFont(const QFont& font, const QPaintDevice* device);

    // The positions Qt's text layout gives the end of each byte, when every
    // byte is printable ASCII; false, with nothing written, otherwise.
    bool measure(const char* text, int length, float* positions) const;
    // Draws the text as QPainter::drawText does, with the font's own glyphs
    // at those positions, from its start at the baseline point `origin`;
    // glyphs wholly outside the painter's device are left out. False, with
    // nothing drawn, unless every byte is printable ASCII the font has a
    // glyph for and the painter does not transform.
    bool draw(QPainter& painter, const QPointF& origin, const char* text, int length) const;

    static constexpr char kFirst = ' ';
    static constexpr char kLast = '~';
    static constexpr int kCount = kLast - kFirst + 1;

private:
    static std::optional<AsciiAdvances> build(const QFont& font, const QPaintDevice* device);
    void takeGlyphs(const QFont& font);

    std::array<double, kCount> m_advances{};
    // The font's glyphs, when it has one for every character (then
    // m_glyphFont is valid): a missing one is drawn from another font.
    QRawFont m_glyphFont;
    std::array<quint32, kCount> m_glyphs{};
    double m_widestAdvance = 0;
};

}  // namespace zelmar
