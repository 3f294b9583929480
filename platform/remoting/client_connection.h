// The client side of one remoting connection: the socket, its reader thread, the calls waiting for
// their replies and the receivers that the service may call back.
//
// The state is shared-owned: the remote connection object, its locator and every proxy made from it
// hold a std::shared_ptr to it, so any of them may outlive the others. Once the connection is closed
// or broken every call fails at once with a result code; nothing touches freed memory.
//
// One thread at a time reads the socket (it holds the read turn). A caller waiting for its reply
// takes the turn itself when it is free and reads until its reply has come (leader and followers):
// a quick call then costs one sleep and one wake-up, as a plain socket round trip does, instead of
// the reader thread's wake-up and a hand-over to the caller. The reader thread reads when no call
// is under way; a call that finds it reading gets its reply handed over, after which the reader
// thread stays away from the socket while calls come and go and takes it again a short while
// after the last call, so an event that arrives when no call is made waits at most that long.
//
// Callbacks run on the reader thread in the order in which their frames arrive (a caller that reads
// one passes it to the reader thread), and a reply is handed to its caller only after every frame
// that came before it has been handled. Since the service sends every event for a receiver before
// it answers that receiver's Unsubscribe, no callback runs after Unsubscribe returns.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "platform/include/service/remote_events_receiver.h"
#include "platform/remoting/frame_reader.h"
#include "platform/remoting/unix_socket.h"

namespace oxa::remoting {

// The call deadline of the host library's remoting. The program's GUI thread makes calls of its own
// and may not be held for 2 s or more in a row, so a call into a service that stopped answering must
// give up well before that. The service answers every call of the program from what it holds: an
// answer that takes this long means that the service is stuck.
constexpr std::int64_t kHostCallTimeoutMs = 1500;

struct ClientOptions {
    // The deadline of every call and of the handshake; a call that misses it fails with 0x80000221
    // and breaks the connection. For a reply that comes in several frames it is the longest silence
    // before the next frame, not the time of the whole transfer.
    std::int64_t callTimeoutMs = 30000;
    std::uint32_t maxPayload = wire::kDefaultMaxPayload;
    // The largest reply over all its frames; a bigger one fails its call with 0x8000005c (the rest
    // of its frames is read and dropped) and the connection goes on.
    std::uint64_t maxReply = wire::kDefaultMaxReply;

    // The options of the host library's remoting, which the program's connections get: the
    // defaults with a call deadline of kHostCallTimeoutMs, or of MIVO_REMOTING_CALL_TIMEOUT_MS when
    // that holds a positive number of milliseconds (for tests of a service that stops answering).
    static ClientOptions FromEnvironment();
};

// Result codes of the remoting itself.
constexpr result_t errConnectionLost = errNetworkError;    // closed, broken or never connected
constexpr result_t errCallTimeout = errOperationTimeout;   // no reply before the deadline
constexpr result_t errBadData = errSyntaxError;            // a frame or payload that does not decode
constexpr result_t errWrongThread = errInvalidState;       // a call from inside a callback

class ClientConnection : public std::enable_shared_from_this<ClientConnection> {
public:
    // Connects to the socket at path, exchanges the hello frames and starts the reader.
    static result_t Open(const std::string& path, const ClientOptions& options,
                         std::shared_ptr<ClientConnection>& out);

    ~ClientConnection();
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    // One call: sends the arguments and waits for the reply. The result is the remote operation's
    // result code, or the remoting's own failure; on success of the transport `outs` holds the
    // encoded out-arguments that follow the code.
    result_t Call(std::uint32_t target, std::uint32_t operation, const std::vector<std::uint8_t>& args,
                  std::vector<std::uint8_t>& outs);

    // Shuts the socket, fails every waiting call, stops the reader and lets go of every registered
    // receiver. Idempotent.
    void Close();
    bool IsOpen() const noexcept { return !m_broken.load(); }
    // Ends the connection after data that did not decode: waiting calls fail, the socket is shut.
    void MarkBroken() { Break(); }

    // The handle under which receiver is known to the service (a reference is kept); the same
    // receiver always gets the same handle until it is forgotten.
    std::uint32_t RegisterReceiver(vul::IRemoteEventsReceiver* receiver, bool& isNew);
    bool FindHandle(vul::IRemoteEventsReceiver* receiver, std::uint32_t& handle) const;
    // Drops the reference kept for receiver.
    void ForgetReceiver(vul::IRemoteEventsReceiver* receiver);

    const ClientOptions& Options() const noexcept { return m_options; }

    // The interfaces the service has said it serves on this connection, so that a look-up asks it
    // once per connection and not at every GetInterface (a round trip each). A connection that is
    // renewed starts with none.
    bool IsKnownServed(std::uint32_t iid) const;
    void NoteServed(std::uint32_t iid);

private:
    struct PendingCall {
        bool finished = false;     // under m_callsMutex, as is
        bool replyQueued = false;  // the reply has come and waits in m_forReader behind a callback
        result_t result = errConnectionLost;
        std::vector<std::uint8_t> outs;
        // A reply in several frames, as far as it has come (under m_callsMutex).
        std::vector<std::uint8_t> partial;
        bool tooBig = false;
        Clock::time_point lastFrame;
    };

    ClientConnection(UniqueFd fd, const ClientOptions& options);

    result_t Handshake();
    void ReaderLoop();
    // Reads what the socket has, waiting for it (a caller until the deadline), and handles the whole
    // frames (the reader thread) or hands them on (a caller). Called with the read turn held and
    // m_callsMutex not held. Read: something came; TimedOut; Failed: the connection is to be broken.
    enum class ReadOutcome { Read, TimedOut, Failed };
    ReadOutcome ReadSome(Clock::time_point deadline, bool byCaller);
    // Hands a reply to its caller; with m_callsMutex held. False for a reply nobody waits for or
    // one that does not decode.
    bool DeliverReply(Frame& frame);
    // Handles one frame on the reader thread; false ends the connection.
    bool HandleFrame(Frame& frame);
    bool HandleCallback(Frame& frame);
    result_t WriteFrame(const wire::FrameHeader& header, const std::vector<std::uint8_t>& payload,
                        Clock::time_point deadline);
    // Marks the connection broken and wakes everything that waits on it.
    void Break();
    void JoinReader();

    UniqueFd m_fd;
    ClientOptions m_options;
    std::atomic<bool> m_broken{false};
    std::thread m_reader;
    std::thread::id m_readerId;

    std::mutex m_writeMutex;

    // Touched only by the holder of the read turn.
    FrameReader m_frames;
    std::vector<std::uint8_t> m_readBuffer;
    bool m_lastChunkFull = false;

    std::mutex m_callsMutex;
    std::uint64_t m_nextRequestId = 1;
    std::map<std::uint64_t, std::shared_ptr<PendingCall>> m_calls;
    // The rest under m_callsMutex as well.
    bool m_readTurnTaken = false;
    int m_activeCalls = 0;
    Clock::time_point m_lastCallEnd{};
    // Frames a caller read that the reader thread handles, in order: callbacks, and the replies that
    // came after one of them.
    std::deque<Frame> m_forReader;
    bool m_readerHandling = false;         // the reader thread is handling frames taken from m_forReader
    std::condition_variable m_changed;     // a reply handed over, the read turn given back, broken
    std::condition_variable m_readerWake;  // frames for the reader, broken

    mutable std::mutex m_receiversMutex;
    std::uint32_t m_nextHandle = 1;
    std::map<std::uint32_t, objptr_t<vul::IRemoteEventsReceiver>> m_receivers;
    std::map<vul::IRemoteEventsReceiver*, std::uint32_t> m_handles;

    mutable std::mutex m_servedMutex;
    std::vector<std::uint32_t> m_served;

    std::mutex m_closeMutex;
    bool m_closed = false;
};

}  // namespace oxa::remoting
