// SPDX-License-Identifier: GPL-3.0-or-later
// zelmar patch: a fast way to measure printable ASCII text. Qt's text layout
// costs about a microsecond a byte, which made every edit of a line of
// megabytes take seconds; most program text is printable ASCII in a font
// that lays each such character out the same wherever it stands.
#pragma once

#include <QFont>
#include <array>
#include <optional>

class QPaintDevice;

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

    static constexpr char kFirst = ' ';
    static constexpr char kLast = '~';
    static constexpr int kCount = kLast - kFirst + 1;

private:
    static std::optional<AsciiAdvances> build(const QFont& font, const QPaintDevice* device);

    std::array<double, kCount> m_advances{};
};

}  // namespace zelmar
