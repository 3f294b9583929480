/*
 * Cuts a byte stream into frames: Feed appends whatever arrived, and Next is called until it stops
 * returning Frame. After a header that does not decode, Feed ignores its input and Next keeps
 * returning Failed, since the start of the next frame can no longer be found.
 */
#include "platform/remoting/frame_reader.h"

namespace oxa::remoting {

void FrameReader::Feed(const std::uint8_t* data, std::size_t size) {
    if (m_failed || size == 0) return;
    Compact();
    m_buffer.insert(m_buffer.end(), data, data + size);
}

FrameReader::Status FrameReader::Next(Frame& frame) {
    if (m_failed) return Status::Failed;
    const std::size_t available = m_buffer.size() - m_start;
    if (available < wire::kHeaderSize) return Status::NeedMore;
    wire::FrameHeader header;
    if (!wire::DecodeHeader(m_buffer.data() + m_start, m_maxPayload, header)) {
        m_failed = true;
        m_buffer.clear();
        m_start = 0;
        return Status::Failed;
    }
    // With 100 payload bytes announced and 60 here, 60 < 100 waits; m_start has not moved, so the
    // next call decodes the same header again.
    if (available - wire::kHeaderSize < header.length) return Status::NeedMore;
    const std::uint8_t* payload = m_buffer.data() + m_start + wire::kHeaderSize;
    frame.header = header;
    frame.payload.assign(payload, payload + header.length);
    m_start += wire::kHeaderSize + header.length;
    if (m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
    }
    return Status::Frame;
}

void FrameReader::Compact() {
    if (m_start == 0) return;
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start));
    m_start = 0;
}

}  // namespace oxa::remoting
