// Cuts a byte stream into frames. Bytes are fed as they arrive; whole frames come out in order.
// A header that does not validate puts the reader into a failed state for good: the connection it
// reads is then closed, since nothing after a bad header can be trusted to start a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/remoting/wire.h"

namespace oxa::remoting {

struct Frame {
    wire::FrameHeader header;
    std::vector<std::uint8_t> payload;
};

class FrameReader {
public:
    enum class Status { NeedMore, Frame, Failed };

    explicit FrameReader(std::uint32_t maxPayload = wire::kDefaultMaxPayload) : m_maxPayload(maxPayload) {}

    // Appends received bytes.
    void Feed(const std::uint8_t* data, std::size_t size);
    // Takes the next whole frame out of what was fed.
    Status Next(Frame& frame);

    bool Failed() const noexcept { return m_failed; }
    // Bytes held that do not yet form a whole frame.
    std::size_t Buffered() const noexcept { return m_buffer.size() - m_start; }

private:
    void Compact();

    std::uint32_t m_maxPayload;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_start = 0;
    bool m_failed = false;
};

}  // namespace oxa::remoting
