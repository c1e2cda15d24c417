// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace zeltest {

// A FIFO whose one writer, on a thread, writes `content` and closes it. The
// writer waits for a reader without sleeping, so it has usually written and
// closed before the reader's open returns: a reader that closed its first
// handle without reading would lose what was written.
class FifoWriter {
public:
    FifoWriter(std::filesystem::path fifo, std::string content)
        : m_fifo(std::move(fifo)), m_content(std::move(content)) {
        if (::mkfifo(m_fifo.c_str(), 0600) != 0) {
            throw std::runtime_error("cannot make " + m_fifo.string());
        }
        // A reader that goes away makes the next write fail, not end the tests.
        std::signal(SIGPIPE, SIG_IGN);
        m_writer = std::thread([this] { write(); });
    }
    ~FifoWriter() {
        m_stop = true;
        m_writer.join();
    }
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

private:
    void write() {
        int handle = -1;
        while (handle < 0 && !m_stop) {
            handle = ::open(m_fifo.c_str(), O_WRONLY | O_NONBLOCK);
        }
        if (handle < 0) {
            return;
        }
        ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK);
        for (std::size_t at = 0; at < m_content.size();) {
            const ssize_t written = ::write(handle, m_content.data() + at, m_content.size() - at);
            if (written <= 0) {
                break;
            }
            at += static_cast<std::size_t>(written);
        }
        ::close(handle);
    }

    std::filesystem::path m_fifo;
    std::string m_content;
    std::atomic<bool> m_stop = false;
    std::thread m_writer;
};

}  // namespace zeltest
