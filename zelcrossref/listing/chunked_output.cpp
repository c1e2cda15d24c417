// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/chunked_output.h"

#include <system_error>
#include <utility>

namespace zel::crossref {
namespace {

// Enough for the gathering to go on while the receiver takes a few chunks.
constexpr std::size_t chunkCount = 4;

}  // namespace

ChunkedOutput::ChunkedOutput(Receiver receiver, std::size_t chunkSize)
    : m_receiver(std::move(receiver)), m_chunkSize(chunkSize) {
    m_chunks.reserve(chunkCount);
    m_freeChunks.reserve(chunkCount);
    m_chunks.push_back(std::make_unique_for_overwrite<char[]>(chunkSize));
    m_chunk = m_chunks.back().get();
}

void ChunkedOutput::takeBeyondChunk(std::string_view piece) {
    if (m_used != 0) {
        handOnChunk(true);
    }
    if (piece.size() >= m_chunkSize) {
        handOn({piece, nullptr}, true);
    } else {
        std::memcpy(m_chunk, piece.data(), piece.size());
        m_used = piece.size();
    }
}

void ChunkedOutput::flush() {
    if (m_used != 0) {
        handOnChunk(false);
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_handed.empty() && !m_receiving; });
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
}

void ChunkedOutput::handOnChunk(bool moreToCome) {
    handOn({std::string_view(m_chunk, m_used), m_chunk}, moreToCome);
    m_chunk = freeChunk();
    m_used = 0;
}

void ChunkedOutput::handOn(Handed handed, bool moreToCome) {
    if (!passerRunning(moreToCome)) {
        receiveHere(handed);
        return;
    }
    const std::lock_guard lock(m_mutex);
    m_handed.push_back(handed);
    m_changed.notify_all();
}

void ChunkedOutput::receiveHere(Handed handed) {
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    try {
        m_receiver(handed.piece);
    } catch (...) {
        m_failure = std::current_exception();
        throw;
    }
    if (handed.chunk) {
        m_freeChunks.push_back(handed.chunk);
    }
}

char* ChunkedOutput::freeChunk() {
    std::unique_lock lock(m_mutex);
    if (m_freeChunks.empty() && m_chunks.size() < chunkCount) {
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(m_chunkSize));
        return m_chunks.back().get();
    }
    m_changed.wait(lock, [&] { return !m_freeChunks.empty(); });
    // Once the receiver has failed, gathering the rest is of no use.
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    char* chunk = m_freeChunks.back();
    m_freeChunks.pop_back();
    return chunk;
}

bool ChunkedOutput::passerRunning(bool moreToCome) {
    if (moreToCome && !m_passerTried) {
        m_passerTried = true;
        try {
            m_passer = std::jthread([this](const std::stop_token& stop) { pass(stop); });
        } catch (const std::system_error&) {
            // Refused by the system: the receiver is called here.
        }
    }
    return m_passer.joinable();
}

void ChunkedOutput::pass(const std::stop_token& stop) {
    std::unique_lock lock(m_mutex);
    while (m_changed.wait(lock, stop, [&] { return !m_handed.empty(); }) &&
           !stop.stop_requested()) {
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
