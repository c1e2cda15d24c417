// SPDX-License-Identifier: GPL-3.0-or-later
#include "chunked_output.h"

#include <utility>

namespace zel::crossref {

ChunkedOutput::ChunkedOutput(Receiver receiver, std::size_t chunkSize)
    : m_receiver(std::move(receiver)),
      m_chunkSize(chunkSize),
      m_chunks{std::make_unique_for_overwrite<char[]>(chunkSize),
               std::make_unique_for_overwrite<char[]>(chunkSize)},
      m_passer([this](std::stop_token stop) { pass(std::move(stop)); }) {}

void ChunkedOutput::takeBeyondChunk(std::string_view piece) {
    if (m_used != 0) {
        handOnChunk();
    }
    if (piece.size() >= m_chunkSize) {
        handOn(piece);
    } else {
        std::memcpy(m_chunks[m_current].get(), piece.data(), piece.size());
        m_used = piece.size();
    }
}

void ChunkedOutput::flush() {
    if (m_used != 0) {
        handOnChunk();
    }
    waitUntilTaken();
}

void ChunkedOutput::handOnChunk() {
    // Once the chunk before is taken, the other chunk is free to gather into.
    handOn(std::string_view(m_chunks[m_current].get(), m_used));
    m_current = 1 - m_current;
    m_used = 0;
}

void ChunkedOutput::handOn(std::string_view piece) {
    waitUntilTaken();
    const std::lock_guard lock(m_mutex);
    m_handedOn = piece;
    m_changed.notify_all();
}

void ChunkedOutput::waitUntilTaken() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_handedOn.empty(); });
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
}

void ChunkedOutput::pass(std::stop_token stop) {
    std::unique_lock lock(m_mutex);
    while (m_changed.wait(lock, stop, [&] { return !m_handedOn.empty(); })) {
        const std::string_view piece = m_handedOn;
        const bool failedBefore = m_failure != nullptr;
        lock.unlock();
        std::exception_ptr failure;
        if (!failedBefore) {
            try {
                m_receiver(piece);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        lock.lock();
        if (failure) {
            m_failure = failure;
        }
        m_handedOn = {};
        m_changed.notify_all();
    }
}

}  // namespace zel::crossref
