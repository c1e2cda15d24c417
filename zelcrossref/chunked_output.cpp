// SPDX-License-Identifier: GPL-3.0-or-later
#include "chunked_output.h"

#include <utility>

namespace zel::crossref {
namespace {

// Enough for the gathering to go on while the receiver takes a few chunks.
constexpr std::size_t chunkCount = 4;

}  // namespace

ChunkedOutput::ChunkedOutput(Receiver receiver, std::size_t chunkSize)
    : m_receiver(std::move(receiver)), m_chunkSize(chunkSize) {
    for (std::size_t i = 0; i < chunkCount; ++i) {
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(chunkSize));
        m_freeChunks.push_back(m_chunks.back().get());
    }
    m_chunk = m_freeChunks.back();
    m_freeChunks.pop_back();
    m_passer = std::jthread([this](std::stop_token stop) { pass(std::move(stop)); });
}

void ChunkedOutput::takeBeyondChunk(std::string_view piece) {
    if (m_used != 0) {
        handOnChunk();
    }
    if (piece.size() >= m_chunkSize) {
        handOn({piece, nullptr});
    } else {
        std::memcpy(m_chunk, piece.data(), piece.size());
        m_used = piece.size();
    }
}

void ChunkedOutput::flush() {
    if (m_used != 0) {
        handOnChunk();
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_handed.empty() && !m_receiving; });
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
}

void ChunkedOutput::handOnChunk() {
    handOn({std::string_view(m_chunk, m_used), m_chunk});
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_freeChunks.empty(); });
    // Once the receiver has failed, gathering the rest is of no use.
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    m_chunk = m_freeChunks.back();
    m_freeChunks.pop_back();
    m_used = 0;
}

void ChunkedOutput::handOn(Handed handed) {
    const std::lock_guard lock(m_mutex);
    m_handed.push_back(handed);
    m_changed.notify_all();
}

void ChunkedOutput::pass(std::stop_token stop) {
    std::unique_lock lock(m_mutex);
    while (m_changed.wait(lock, stop, [&] { return !m_handed.empty(); })) {
        const Handed handed = m_handed.front();
        m_handed.pop_front();
        m_receiving = true;
        const bool failedBefore = m_failure != nullptr;
        lock.unlock();
        std::exception_ptr failure;
        if (!failedBefore) {
            try {
                m_receiver(handed.piece);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        lock.lock();
        if (failure) {
            m_failure = failure;
        }
        if (handed.chunk) {
            m_freeChunks.push_back(handed.chunk);
        }
        m_receiving = false;
        m_changed.notify_all();
    }
}

}  // namespace zel::crossref
