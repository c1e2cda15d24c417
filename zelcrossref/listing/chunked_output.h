// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string_view>
#include <thread>
#include <vector>

namespace zel::crossref {

// Gathers many small pieces into large chunks before handing them on, so the
// receiver is called about once per chunk; a large piece goes on whole. The
// receiver is called one call at a time, in the order the pieces came. Once
// more than a chunk has come, it is called on a thread of its own: for a
// listing as large as the file, the writing and the gathering each take a
// good part of the run, and they go on side by side. Output that fits one
// chunk needs no thread, and where the system refuses one, the receiver is
// called on the caller's thread.
class ChunkedOutput {
public:
    using Receiver = std::function<void(std::string_view)>;
    static constexpr std::size_t defaultChunkSize = std::size_t{1} << 20;

    explicit ChunkedOutput(Receiver receiver, std::size_t chunkSize = defaultChunkSize);

    // Inline for the usual piece that fits: the numbered copy hands on three
    // pieces a line. A piece of chunkSize bytes or more is not copied: it must
    // stay in place until flush().
    void operator()(std::string_view piece) {
        if (piece.size() <= m_chunkSize - m_used) {
            std::memcpy(m_chunk + m_used, piece.data(), piece.size());
            m_used += piece.size();
        } else {
            takeBeyondChunk(piece);
        }
    }

    // Hands on what is gathered and waits until the receiver has taken it
    // all; rethrows what the receiver threw. Call it before the receiver's
    // work ends.
    void flush();

private:
    // A piece waiting for the receiver; `chunk` is the chunk that holds it,
    // free again once it is taken, or nullptr for a piece that is not copied.
    struct Handed {
        std::string_view piece;
        char* chunk;
    };

    void takeBeyondChunk(std::string_view piece);
    // Passes the gathered chunk on and gathers into a free one; `moreToCome`
    // when the output goes on, which is worth a thread.
    void handOnChunk(bool moreToCome);
    void handOn(Handed handed, bool moreToCome);
    void receiveHere(Handed handed);
    char* freeChunk();
    bool passerRunning(bool moreToCome);
    void pass(const std::stop_token& stop);

    Receiver m_receiver;
    std::size_t m_chunkSize;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    char* m_chunk;  // the chunk gathered into
    std::size_t m_used = 0;

    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::deque<Handed> m_handed;      // in order, not yet taken
    std::vector<char*> m_freeChunks;  // neither gathered into nor waiting
    bool m_receiving = false;         // the receiver is taking a piece
    std::exception_ptr m_failure;     // what the receiver threw; nothing is passed on after it
    bool m_passerTried = false;
    std::jthread m_passer;  // last: stopped and joined before the rest is gone
};

}  // namespace zel::crossref
