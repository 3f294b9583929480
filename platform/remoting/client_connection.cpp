#include "platform/remoting/client_connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/remoting/codec.h"
#include "platform/remoting/interface_stubs.h"

namespace oxa::remoting {

namespace {
// How long after the last call the reader thread takes the socket again. While calls follow each
// other closer than this, the callers read for themselves and the reader thread is not woken for
// each of them; an event that arrives when no call is made waits at most this long.
constexpr auto kReaderComesBackAfter = std::chrono::milliseconds(5);
constexpr std::size_t kReadChunk = 64 * 1024;
}  // namespace

ClientOptions ClientOptions::FromEnvironment() {
    ClientOptions options;
    options.callTimeoutMs = kHostCallTimeoutMs;
    if (const char* text = std::getenv("MIVO_REMOTING_CALL_TIMEOUT_MS")) {
        char* end = nullptr;
        const long long ms = std::strtoll(text, &end, 10);
        if (end != text && *end == '\0' && ms > 0) options.callTimeoutMs = ms;
    }
    return options;
}

ClientConnection::ClientConnection(UniqueFd fd, const ClientOptions& options)
    : m_fd(std::move(fd)),
      m_options(options),
      m_frames(options.maxPayload),
      m_readBuffer(kReadChunk) {}

ClientConnection::~ClientConnection() {
    Close();
    if (m_reader.joinable()) {
        // The last reference was the reader's own: it is on its way out and touches nothing more.
        if (std::this_thread::get_id() == m_reader.get_id())
            m_reader.detach();
        else
            m_reader.join();
    }
}

result_t ClientConnection::Open(const std::string& path, const ClientOptions& options,
                                std::shared_ptr<ClientConnection>& out) {
    out.reset();
    UniqueFd fd;
    const result_t connected = ConnectUnix(path, fd);
    if (OXA_FAILED(connected)) return connected;
    std::shared_ptr<ClientConnection> connection(new ClientConnection(std::move(fd), options));
    const result_t greeted = connection->Handshake();
    if (OXA_FAILED(greeted)) {
        connection->Close();
        return greeted;
    }
    std::shared_ptr<ClientConnection> self = connection;
    try {
        connection->m_reader = std::thread([self]() { self->ReaderLoop(); });
    } catch (const std::system_error&) {
        connection->Close();
        return errInsufficientResources;
    }
    connection->m_readerId = connection->m_reader.get_id();
    out = std::move(connection);
    return sOk;
}

result_t ClientConnection::Handshake() {
    const Clock::time_point deadline = DeadlineAfter(m_options.callTimeoutMs);
    Writer hello;
    hello.U32(wire::kMagic);
    hello.U32(wire::kVersion);
    wire::FrameHeader header;
    header.kind = wire::FrameKind::Hello;
    const result_t written = WriteFrame(header, hello.Bytes(), deadline);
    if (OXA_FAILED(written)) return written;

    // The service answers with its own hello: magic, version and whether it accepts ours.
    FrameReader reader(m_options.maxPayload);
    Frame frame;
    for (;;) {
        const FrameReader::Status status = reader.Next(frame);
        if (status == FrameReader::Status::Failed) return errBadData;
        if (status == FrameReader::Status::Frame) break;
        const int ready = WaitReadable(m_fd.Get(), deadline);
        if (ready == 0) return errCallTimeout;
        if (ready < 0) return ResultFromErrno(-ready);
        std::uint8_t buffer[256];
        const ssize_t n = ::recv(m_fd.Get(), buffer, sizeof(buffer), MSG_DONTWAIT);
        if (n == 0) return errConnectionLost;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return ResultFromErrno(errno);
        }
        reader.Feed(buffer, static_cast<std::size_t>(n));
    }
    if (frame.header.kind != wire::FrameKind::Hello || reader.Buffered() != 0) return errBadData;
    Reader in(frame.payload);
    std::uint32_t magic = 0, version = 0;
    std::int32_t accepted = 0;
    if (!in.U32(magic) || !in.U32(version) || !in.I32(accepted) || !in.AtEnd()) return errBadData;
    if (magic != wire::kMagic) return errInvalidSignature;
    if (version != wire::kVersion || OXA_FAILED(accepted)) return errInvalidVersion;
    return sOk;
}

result_t ClientConnection::WriteFrame(const wire::FrameHeader& header, const std::vector<std::uint8_t>& payload,
                                      Clock::time_point deadline) {
    if (payload.size() > m_options.maxPayload) return errInvalidSize;
    wire::FrameHeader h = header;
    h.length = static_cast<std::uint32_t>(payload.size());
    std::vector<std::uint8_t> bytes(wire::kHeaderSize + payload.size());
    wire::EncodeHeader(h, bytes.data());
    std::copy(payload.begin(), payload.end(), bytes.begin() + wire::kHeaderSize);
    std::lock_guard<std::mutex> lock(m_writeMutex);
    if (m_broken.load()) return errConnectionLost;
    return WriteAll(m_fd.Get(), bytes.data(), bytes.size(), deadline);
}

result_t ClientConnection::Call(std::uint32_t target, std::uint32_t operation,
                                const std::vector<std::uint8_t>& args, std::vector<std::uint8_t>& outs) {
    outs.clear();
    if (m_broken.load()) return errConnectionLost;
    // The reader runs the callbacks; a call from there could never see its reply.
    if (std::this_thread::get_id() == m_readerId) return errWrongThread;

    const Clock::time_point deadline = DeadlineAfter(m_options.callTimeoutMs);
    auto pending = std::make_shared<PendingCall>();
    std::uint64_t requestId;
    {
        std::lock_guard<std::mutex> lock(m_callsMutex);
        requestId = m_nextRequestId++;
        m_calls.emplace(requestId, pending);
        ++m_activeCalls;
    }
    // Leaves the call. The reader thread is not woken for it: it comes back to the socket by itself
    // a while after the last call.
    auto leave = [&](std::unique_lock<std::mutex>& lock) {
        m_calls.erase(requestId);
        if (--m_activeCalls == 0) m_lastCallEnd = Clock::now();
        lock.unlock();
    };

    wire::FrameHeader header;
    header.kind = wire::FrameKind::Call;
    header.target = target;
    header.operation = operation;
    header.requestId = requestId;
    const result_t written = WriteFrame(header, args, deadline);
    if (OXA_FAILED(written)) {
        std::unique_lock<std::mutex> lock(m_callsMutex);
        leave(lock);
        // Arguments too big for a frame were never sent; the connection goes on.
        if (written == errInvalidSize) return written;
        // A frame cut short leaves the stream out of step: the connection cannot be used again.
        Break();
        return written == errCallTimeout ? errCallTimeout : errConnectionLost;
    }

    std::unique_lock<std::mutex> lock(m_callsMutex);
    bool timedOut = false;
    // A reply still coming frame by frame is not late: the deadline counts from its last frame.
    auto currentDeadline = [&] {
        if (pending->lastFrame == Clock::time_point()) return deadline;
        return std::max(deadline, pending->lastFrame + std::chrono::milliseconds(m_options.callTimeoutMs));
    };
    while (!pending->finished) {
        if (!m_readTurnTaken && !pending->replyQueued) {
            // Nobody reads: this caller reads until its reply has come.
            m_readTurnTaken = true;
            const Clock::time_point readUntil = currentDeadline();
            lock.unlock();
            const ReadOutcome outcome = ReadSome(readUntil, true);
            lock.lock();
            m_readTurnTaken = false;
            m_changed.notify_all();
            if (outcome == ReadOutcome::Failed) {
                lock.unlock();
                Break();
                lock.lock();
            } else if (outcome == ReadOutcome::TimedOut && !pending->finished && Clock::now() >= currentDeadline()) {
                timedOut = true;
                break;
            }
            continue;
        }
        // Another caller reads, or the reader thread, which hands the reply over and then keeps away
        // from the socket while calls are made.
        if (m_changed.wait_until(lock, currentDeadline()) == std::cv_status::timeout && !pending->finished &&
            Clock::now() >= currentDeadline()) {
            timedOut = true;
            break;
        }
    }
    if (timedOut) {
        leave(lock);
        Break();
        return errCallTimeout;
    }
    leave(lock);
    outs = std::move(pending->outs);
    return pending->result;
}

ClientConnection::ReadOutcome ClientConnection::ReadSome(Clock::time_point deadline, bool byCaller) {
    for (;;) {
        if (m_broken.load()) return ReadOutcome::Failed;
        // A caller waits for the socket until its deadline; after a full chunk more is most likely
        // waiting and is read without waiting first. The reader thread simply blocks in recv.
        const bool readAtOnce = m_lastChunkFull;
        m_lastChunkFull = false;
        if (byCaller && !readAtOnce) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return ReadOutcome::TimedOut;
            pollfd polled{m_fd.Get(), POLLIN, 0};
            const int ready = ::poll(&polled, 1, left > 1000000 ? 1000000 : static_cast<int>(left) + 1);
            if (ready < 0) {
                if (errno == EINTR) continue;
                return ReadOutcome::Failed;
            }
            if (ready == 0) continue;  // the deadline is looked at again above
        }
        const ssize_t n =
            ::recv(m_fd.Get(), m_readBuffer.data(), m_readBuffer.size(), byCaller ? MSG_DONTWAIT : 0);
        if (n == 0) return ReadOutcome::Failed;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return ReadOutcome::Failed;
        }
        m_lastChunkFull = static_cast<std::size_t>(n) == m_readBuffer.size();
        m_frames.Feed(m_readBuffer.data(), static_cast<std::size_t>(n));
        Frame frame;
        for (;;) {
            const FrameReader::Status status = m_frames.Next(frame);
            if (status == FrameReader::Status::NeedMore) break;
            if (status == FrameReader::Status::Failed) return ReadOutcome::Failed;
            if (!byCaller) {
                // The reader thread itself: everything in arrival order, here.
                if (!HandleFrame(frame)) return ReadOutcome::Failed;
                continue;
            }
            std::lock_guard<std::mutex> lock(m_callsMutex);
            const bool replyNow =
                frame.header.kind == wire::FrameKind::Reply && m_forReader.empty() && !m_readerHandling;
            if (replyNow) {
                if (!DeliverReply(frame)) return ReadOutcome::Failed;
                m_changed.notify_all();
            } else {
                // A callback, or a reply behind one: the reader thread handles them in order.
                // Only a reply's last frame ends the caller's reading: while more is to come, the
                // caller goes on reading, since the reader thread keeps away from the socket
                // while calls are under way.
                if (frame.header.kind == wire::FrameKind::Reply && (frame.header.flags & wire::kFlagMore) == 0) {
                    const auto it = m_calls.find(frame.header.requestId);
                    if (it != m_calls.end()) it->second->replyQueued = true;
                }
                m_forReader.push_back(std::move(frame));
                frame = Frame();
                m_readerWake.notify_one();
            }
        }
        return ReadOutcome::Read;
    }
}

void ClientConnection::ReaderLoop() {
    std::unique_lock<std::mutex> lock(m_callsMutex);
    while (!m_broken.load()) {
        if (!m_forReader.empty()) {
            Frame frame = std::move(m_forReader.front());
            m_forReader.pop_front();
            m_readerHandling = true;
            lock.unlock();
            const bool ok = HandleFrame(frame);
            lock.lock();
            m_readerHandling = false;
            if (!ok) break;
            continue;
        }
        const Clock::time_point now = Clock::now();
        if (m_readTurnTaken || m_activeCalls > 0) {
            // Calls are under way: they read for themselves. Looked at again after a while, since
            // the last call does not wake this thread when it ends.
            m_readerWake.wait_until(lock, now + kReaderComesBackAfter);
            continue;
        }
        if (now < m_lastCallEnd + kReaderComesBackAfter) {
            // Calls have just been: more may follow.
            m_readerWake.wait_until(lock, m_lastCallEnd + kReaderComesBackAfter);
            continue;
        }
        m_readTurnTaken = true;
        lock.unlock();
        const ReadOutcome outcome = ReadSome(Clock::time_point::max(), false);
        lock.lock();
        m_readTurnTaken = false;
        m_changed.notify_all();
        if (outcome == ReadOutcome::Failed) break;
    }
    lock.unlock();
    Break();
}

bool ClientConnection::DeliverReply(Frame& frame) {
    const bool more = (frame.header.flags & wire::kFlagMore) != 0;
    auto it = m_calls.find(frame.header.requestId);
    // A reply nobody waits for any more belongs to a call that timed out: the connection is
    // already being closed, and an unknown id is never a valid reply.
    if (it == m_calls.end()) return false;
    PendingCall& pending = *it->second;
    if (pending.finished) return false;
    // The reply grows as its frames come: what a peer announces is never allocated in advance.
    if (!pending.tooBig) {
        if (pending.partial.size() + frame.payload.size() > m_options.maxReply) {
            pending.tooBig = true;
            std::vector<std::uint8_t>().swap(pending.partial);
        } else if (pending.partial.empty() && !more) {
            pending.partial.swap(frame.payload);
        } else {
            pending.partial.insert(pending.partial.end(), frame.payload.begin(), frame.payload.end());
        }
    }
    if (more) {
        pending.lastFrame = Clock::now();
        return true;
    }
    if (pending.tooBig) {
        pending.result = errInvalidSize;
    } else {
        Reader in(pending.partial);
        std::int32_t result;
        if (!in.I32(result)) return false;
        pending.result = result;
        pending.outs.assign(pending.partial.begin() + 4, pending.partial.end());
        std::vector<std::uint8_t>().swap(pending.partial);
    }
    pending.finished = true;
    return true;
}

bool ClientConnection::HandleFrame(Frame& frame) {
    switch (frame.header.kind) {
        case wire::FrameKind::Reply: {
            std::lock_guard<std::mutex> lock(m_callsMutex);
            if (!DeliverReply(frame)) return false;
            m_changed.notify_all();
            return true;
        }
        case wire::FrameKind::Callback:
            // Only replies continue over several frames.
            if ((frame.header.flags & wire::kFlagMore) != 0) return false;
            return HandleCallback(frame);
        default:
            // Hello comes only once, and calls go only from client to service.
            return false;
    }
}

bool ClientConnection::HandleCallback(Frame& frame) {
    const bool oneWay = (frame.header.flags & wire::kFlagOneWay) != 0;
    objptr_t<vul::IRemoteEventsReceiver> receiver;
    {
        std::lock_guard<std::mutex> lock(m_receiversMutex);
        auto it = m_receivers.find(frame.header.target);
        if (it != m_receivers.end()) receiver = it->second;
    }
    Writer outs;
    Reader in(frame.payload);
    const result_t result = DispatchReceiverCall(receiver.get(), frame.header.operation, in, outs);
    if (result == errBadData) return false;
    // The reference taken for the call is dropped before the next frame, so once Unsubscribe's
    // reply is handed over nothing here holds the receiver any more.
    receiver.reset();
    if (oneWay) return true;
    Writer reply;
    reply.I32(result);
    reply.Raw(outs.Bytes().data(), outs.Bytes().size());
    wire::FrameHeader header;
    header.kind = wire::FrameKind::CallbackReply;
    header.target = frame.header.target;
    header.operation = frame.header.operation;
    header.requestId = frame.header.requestId;
    return OXA_SUCCEEDED(WriteFrame(header, reply.Bytes(), DeadlineAfter(m_options.callTimeoutMs)));
}

void ClientConnection::Break() {
    if (m_broken.exchange(true)) return;
    ::shutdown(m_fd.Get(), SHUT_RDWR);
    std::lock_guard<std::mutex> lock(m_callsMutex);
    for (auto& entry : m_calls) {
        if (entry.second->finished) continue;
        entry.second->result = errConnectionLost;
        entry.second->finished = true;
    }
    m_forReader.clear();
    m_changed.notify_all();
    m_readerWake.notify_all();
}

void ClientConnection::Close() {
    {
        std::lock_guard<std::mutex> lock(m_closeMutex);
        if (m_closed) return;
        m_closed = true;
    }
    Break();
    JoinReader();
    // Released outside the lock: a receiver's last release may call back into this connection.
    std::map<std::uint32_t, objptr_t<vul::IRemoteEventsReceiver>> receivers;
    {
        std::lock_guard<std::mutex> lock(m_receiversMutex);
        receivers.swap(m_receivers);
        m_handles.clear();
    }
}

void ClientConnection::JoinReader() {
    if (m_reader.joinable() && std::this_thread::get_id() != m_reader.get_id()) m_reader.join();
}

bool ClientConnection::IsKnownServed(std::uint32_t iid) const {
    std::lock_guard<std::mutex> lock(m_servedMutex);
    return std::find(m_served.begin(), m_served.end(), iid) != m_served.end();
}

void ClientConnection::NoteServed(std::uint32_t iid) {
    std::lock_guard<std::mutex> lock(m_servedMutex);
    if (std::find(m_served.begin(), m_served.end(), iid) == m_served.end()) m_served.push_back(iid);
}

std::uint32_t ClientConnection::RegisterReceiver(vul::IRemoteEventsReceiver* receiver, bool& isNew) {
    std::lock_guard<std::mutex> lock(m_receiversMutex);
    auto it = m_handles.find(receiver);
    if (it != m_handles.end()) {
        isNew = false;
        return it->second;
    }
    const std::uint32_t handle = m_nextHandle++;
    m_receivers.emplace(handle, objptr_t<vul::IRemoteEventsReceiver>(receiver));
    m_handles.emplace(receiver, handle);
    isNew = true;
    return handle;
}

bool ClientConnection::FindHandle(vul::IRemoteEventsReceiver* receiver, std::uint32_t& handle) const {
    std::lock_guard<std::mutex> lock(m_receiversMutex);
    auto it = m_handles.find(receiver);
    if (it == m_handles.end()) return false;
    handle = it->second;
    return true;
}

void ClientConnection::ForgetReceiver(vul::IRemoteEventsReceiver* receiver) {
    objptr_t<vul::IRemoteEventsReceiver> released;
    std::lock_guard<std::mutex> lock(m_receiversMutex);
    auto it = m_handles.find(receiver);
    if (it == m_handles.end()) return;
    auto r = m_receivers.find(it->second);
    if (r != m_receivers.end()) {
        released.swap(r->second);
        m_receivers.erase(r);
    }
    m_handles.erase(it);
    // `released` goes after the lock (declared before the guard).
}

}  // namespace oxa::remoting
