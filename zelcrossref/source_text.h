// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "byte_buffer.h"

namespace zel::crossref {

// The text the scanner reads: every line of the source file, without its own
// ending, followed by CR LF, then one blank. So the n-th LF ends line n
// whatever line ends the file uses, and the final blank ends the last token.
// The text is not built: it is read over the file's bytes, where every line
// end (LF, CR LF or a lone CR) stands for one CR LF. Parts of the file can be
// scanned on their own, side by side: they share the file's bytes.
class SourceText {
public:
    SourceText() = default;
    explicit SourceText(ByteBuffer fileBytes)
        : m_file(std::make_shared<const ByteBuffer>(std::move(fileBytes))),
          m_bytes(m_file->view()) {}
    explicit SourceText(std::string_view fileBytes) : SourceText(ByteBuffer(fileBytes)) {}

    std::string_view fileBytes() const { return m_bytes; }
    // Whether the last line has no line end in the file, so CR LF follows it
    // only in the text.
    bool lastLineOpen() const {
        return !m_bytes.empty() && m_bytes.back() != '\r' && m_bytes.back() != '\n';
    }
    // The text of the file's bytes from `begin` up to `end`, as if they were
    // a file of their own.
    SourceText part(std::size_t begin, std::size_t end) const {
        SourceText text;
        text.m_file = m_file;
        text.m_bytes = m_bytes.substr(begin, end - begin);
        return text;
    }

private:
    std::shared_ptr<const ByteBuffer> m_file;
    std::string_view m_bytes;
};

// The lines of the source file: its bytes, where a line ends at LF, CR LF or
// a lone CR, and Ctrl-Z is an ordinary byte.
class SourceLines {
public:
    SourceLines() = default;
    explicit SourceLines(std::string_view fileBytes) : m_bytes(fileBytes) {}

    std::string_view fileBytes() const { return m_bytes; }

private:
    std::string_view m_bytes;
};

}  // namespace zel::crossref
