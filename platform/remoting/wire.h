// The frame format of the remoting: a fixed little-endian header followed by the payload.
//
//   offset  size  field
//   0       4     payload length (bytes after the header)
//   4       1     kind (FrameKind)
//   5       1     flags (FrameFlags)
//   6       2     reserved, always 0
//   8       4     target: an interface id, 0 for the remote locator itself, or a callback handle
//   12      4     operation: the slot number of the operation in its interface
//   16      8     request id: pairs a reply with its call; 0 for a one-way frame
//
// A hello frame opens every connection in both directions and carries the magic and the version.
#pragma once

#include <cstddef>
#include <cstdint>

namespace oxa::remoting::wire {

constexpr std::size_t kHeaderSize = 24;
// The largest payload of one frame; a bigger announced length ends the connection.
constexpr std::uint32_t kDefaultMaxPayload = 4u << 20;
// The largest reply, carried in as many frames as it takes (the whole storage of a service listed in
// one answer is far bigger than one frame). A reader allocates as the frames arrive, never for the
// size a peer announces.
constexpr std::uint64_t kDefaultMaxReply = 512ull << 20;

constexpr std::uint32_t kMagic = 0x4f564d52u;  // "RMVO" read as little-endian bytes
// 2: replies may continue over several frames (kFlagMore).
constexpr std::uint32_t kVersion = 2;

enum class FrameKind : std::uint8_t {
    Hello = 1,
    Call = 2,
    Reply = 3,
    Callback = 4,
    CallbackReply = 5,
};

enum FrameFlags : std::uint8_t {
    kFlagNone = 0,
    // The sender wants no reply (used for event delivery).
    kFlagOneWay = 1,
    // A reply frame that the next reply frame of the same request id continues: the reply is the
    // payloads of its frames joined, the last frame without this flag.
    kFlagMore = 2,
};
constexpr std::uint8_t kKnownFlags = kFlagOneWay | kFlagMore;

// The target of the remote locator's own operations.
constexpr std::uint32_t kLocatorTarget = 0;
// The locator's operation: does the service serve an interface id (u32 in, result out).
constexpr std::uint32_t kLocatorQueryInterface = 3;

struct FrameHeader {
    std::uint32_t length = 0;
    FrameKind kind = FrameKind::Hello;
    std::uint8_t flags = 0;
    std::uint32_t target = 0;
    std::uint32_t operation = 0;
    std::uint64_t requestId = 0;
};

bool IsKnownKind(std::uint8_t kind) noexcept;

// Writes the header into kHeaderSize bytes.
void EncodeHeader(const FrameHeader& header, std::uint8_t* out) noexcept;

// Reads a header from kHeaderSize bytes; false when the kind, flags or reserved bytes are not valid
// or the length exceeds maxPayload.
bool DecodeHeader(const std::uint8_t* in, std::uint32_t maxPayload, FrameHeader& header) noexcept;

}  // namespace oxa::remoting::wire
