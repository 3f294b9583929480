/*
 * Converts frame headers between the struct and their 24 little-endian bytes. Decoding checks the
 * length limit, kind, flags and reserved bytes before it fills the struct, so a refused header
 * leaves the caller's one untouched.
 */
#include "platform/remoting/wire.h"

#include "platform/remoting/byte_order.h"

namespace oxa::remoting::wire {

bool IsKnownKind(std::uint8_t kind) noexcept {
    // A range check is enough because the kinds are numbered without gaps from 1 to 5; a new kind
    // must extend the run at its end and be named here.
    return kind >= static_cast<std::uint8_t>(FrameKind::Hello) &&
           kind <= static_cast<std::uint8_t>(FrameKind::CallbackReply);
}

void EncodeHeader(const FrameHeader& header, std::uint8_t* out) noexcept {
    StoreLe32(out, header.length);
    out[4] = static_cast<std::uint8_t>(header.kind);
    out[5] = header.flags;
    out[6] = 0;
    out[7] = 0;
    StoreLe32(out + 8, header.target);
    StoreLe32(out + 12, header.operation);
    StoreLe64(out + 16, header.requestId);
}

bool DecodeHeader(const std::uint8_t* in, std::uint32_t maxPayload, FrameHeader& header) noexcept {
    const std::uint32_t length = LoadLe32(in);
    if (length > maxPayload) return false;
    if (!IsKnownKind(in[4])) return false;
    if ((in[5] & ~kKnownFlags) != 0) return false;
    if (in[6] != 0 || in[7] != 0) return false;
    header.length = length;
    header.kind = static_cast<FrameKind>(in[4]);
    header.flags = in[5];
    header.target = LoadLe32(in + 8);
    header.operation = LoadLe32(in + 12);
    header.requestId = LoadLe64(in + 16);
    return true;
}

}  // namespace oxa::remoting::wire
