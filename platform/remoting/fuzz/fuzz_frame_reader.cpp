// The frame reader over arbitrary bytes fed in arbitrary chunks: it must never read out of bounds,
// must stop for good at a bad header, and every frame it gives must be as long as it says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/remoting/frame_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first byte chooses the chunk size, the second a small maximum payload now and then.
    const std::size_t chunk = 1 + data[0] % 64;
    const std::uint32_t maxPayload = (data[1] & 1) ? 64 : oxa::remoting::wire::kDefaultMaxPayload;
    data += 2;
    size -= 2;
    oxa::remoting::FrameReader reader(maxPayload);
    oxa::remoting::Frame frame;
    bool failed = false;
    for (std::size_t at = 0; at < size; at += chunk) {
        reader.Feed(data + at, size - at < chunk ? size - at : chunk);
        for (;;) {
            const auto status = reader.Next(frame);
            if (status == oxa::remoting::FrameReader::Status::Failed) {
                failed = true;
                break;
            }
            if (status == oxa::remoting::FrameReader::Status::NeedMore) break;
            if (frame.payload.size() != frame.header.length || frame.header.length > maxPayload) std::abort();
        }
        if (failed) break;
    }
    if (failed && reader.Next(frame) != oxa::remoting::FrameReader::Status::Failed) std::abort();
    return 0;
}
