// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editing/selectionmodes.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <array>

namespace {

using Sci = QsciScintillaBase;

struct ExtendingMove {
    int extend;
    int columnExtend;
    int plain;
};

constexpr std::array<ExtendingMove, 8> extendingMoves{{
    {Sci::SCI_LINEUPEXTEND, Sci::SCI_LINEUPRECTEXTEND, Sci::SCI_LINEUP},
    {Sci::SCI_LINEDOWNEXTEND, Sci::SCI_LINEDOWNRECTEXTEND, Sci::SCI_LINEDOWN},
    {Sci::SCI_CHARLEFTEXTEND, Sci::SCI_CHARLEFTRECTEXTEND, Sci::SCI_CHARLEFT},
    {Sci::SCI_CHARRIGHTEXTEND, Sci::SCI_CHARRIGHTRECTEXTEND, Sci::SCI_CHARRIGHT},
    {Sci::SCI_PAGEUPEXTEND, Sci::SCI_PAGEUPRECTEXTEND, Sci::SCI_PAGEUP},
    {Sci::SCI_PAGEDOWNEXTEND, Sci::SCI_PAGEDOWNRECTEXTEND, Sci::SCI_PAGEDOWN},
    {Sci::SCI_HOMEEXTEND, Sci::SCI_HOMERECTEXTEND, Sci::SCI_HOME},
    {Sci::SCI_LINEENDEXTEND, Sci::SCI_LINEENDRECTEXTEND, Sci::SCI_LINEEND},
}};

const ExtendingMove* findExtendingMove(int engineMessage) {
    const auto* found = std::find_if(
        extendingMoves.begin(), extendingMoves.end(),
        [engineMessage](const ExtendingMove& move) { return move.extend == engineMessage; });
    return found == extendingMoves.end() ? nullptr : found;
}

}  // namespace

int engineSelectionMode(SelectionMode mode) {
    switch (mode) {
        case SelectionMode::Column:
            return Sci::SC_SEL_RECTANGLE;
        case SelectionMode::Lines:
            return Sci::SC_SEL_LINES;
        case SelectionMode::Normal:
            break;
    }
    return Sci::SC_SEL_STREAM;
}

std::optional<int> columnExtendingMove(int engineMessage) {
    const ExtendingMove* move = findExtendingMove(engineMessage);
    return move ? std::optional(move->columnExtend) : std::nullopt;
}

std::optional<int> plainMove(int engineMessage) {
    const ExtendingMove* move = findExtendingMove(engineMessage);
    return move ? std::optional(move->plain) : std::nullopt;
}

bool deletesSelection(int engineMessage) {
    return engineMessage == Sci::SCI_CLEAR || engineMessage == Sci::SCI_DELETEBACK;
}
