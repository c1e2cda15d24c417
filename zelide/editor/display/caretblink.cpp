// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/caretblink.h"

#include "editor/editorengine.h"

namespace {

using Sci = QsciScintillaBase;

}  // namespace

CaretBlink::CaretBlink(QsciScintillaBase& engine)
    : m_engine(engine), m_blinkPeriod(sendToEngine(engine, Sci::SCI_GETCARETPERIOD)) {}

void CaretBlink::refresh() {
    const EnginePosition caretLine = sendToEngine(m_engine, Sci::SCI_LINEFROMPOSITION,
                                                  sendToEngine(m_engine, Sci::SCI_GETCURRENTPOS));
    const bool steady =
        sendToEngine(m_engine, Sci::SCI_LINELENGTH, caretLine) >= kSteadyFromLineBytes;
    if (steady != m_steady) {
        m_steady = steady;
        sendToEngine(m_engine, Sci::SCI_SETCARETPERIOD, steady ? 0 : m_blinkPeriod);
    }
}
