#include "platform/remoting/client_connection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/remoting/codec.h"
#include "platform/remoting/interface_stubs.h"

namespace oxa::remoting {

namespace {
// Bounds of the caller's wait awake for its reply (see Call).
constexpr std::int64_t kSpinMinNs = 20000;
constexpr std::int64_t kSpinMaxNs = 200000;
}

ClientOptions ClientOptions::FromEnvironment() {
    ClientOptions options;
    if (const char* text = std::getenv("MIVO_REMOTING_CALL_TIMEOUT_MS")) {
        char* end = nullptr;
        const long long ms = std::strtoll(text, &end, 10);
        if (end != text && *end == '\0' && ms > 0) options.callTimeoutMs = ms;
    }
    return options;
}

ClientConnection::ClientConnection(UniqueFd fd, const ClientOptions& options)
    : m_fd(std::move(fd)), m_options(options) {}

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
    }
    auto forget = [&]() {
        std::lock_guard<std::mutex> lock(m_callsMutex);
        m_calls.erase(requestId);
    };

    wire::FrameHeader header;
    header.kind = wire::FrameKind::Call;
    header.target = target;
    header.operation = operation;
    header.requestId = requestId;
    const result_t written = WriteFrame(header, args, deadline);
    if (OXA_FAILED(written)) {
        forget();
        // Arguments too big for a frame were never sent; the connection goes on.
        if (written == errInvalidSize) return written;
        // A frame cut short leaves the stream out of step: the connection cannot be used again.
        Break();
        return written == errCallTimeout ? errCallTimeout : errConnectionLost;
    }

    // Most answers come within a few tens of microseconds. Waiting that long awake (yielding to
    // whatever else wants the processor) spares this thread a sleep and a wake-up after the
    // reader's, which costs more processor time than the wait itself and makes the call slower.
    // Waiting awake for a slow answer is waste, though: the caller stays awake only about twice as
    // long as the connection's quick answers have recently taken.
    const Clock::time_point sent = Clock::now();
    const std::int64_t spinNs =
        std::clamp<std::int64_t>(2 * m_quickReplyNs.load(std::memory_order_relaxed), kSpinMinNs, kSpinMaxNs);
    const Clock::time_point spinUntil = sent + std::chrono::nanoseconds(spinNs);
    while (!pending->arrived.load(std::memory_order_acquire) && Clock::now() < spinUntil) std::this_thread::yield();
    std::unique_lock<std::mutex> lock(m_callsMutex);
    if (!pending->done.wait_until(lock, deadline, [&] { return pending->finished; })) {
        m_calls.erase(requestId);
        lock.unlock();
        Break();
        return errCallTimeout;
    }
    m_calls.erase(requestId);
    lock.unlock();
    // Answers slower than the longest wait awake say nothing about the quick ones.
    const std::int64_t tookNs = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - sent).count();
    if (tookNs < kSpinMaxNs) {
        const std::int64_t quick = m_quickReplyNs.load(std::memory_order_relaxed);
        m_quickReplyNs.store((3 * quick + tookNs) / 4, std::memory_order_relaxed);
    }
    outs = std::move(pending->outs);
    return pending->result;
}

void ClientConnection::ReaderLoop() {
    FrameReader reader(m_options.maxPayload);
    std::vector<std::uint8_t> buffer(64 * 1024);
    Frame frame;
    while (!m_broken.load()) {
        const ssize_t n = ::recv(m_fd.Get(), buffer.data(), buffer.size(), 0);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        reader.Feed(buffer.data(), static_cast<std::size_t>(n));
        bool ok = true;
        for (;;) {
            const FrameReader::Status status = reader.Next(frame);
            if (status == FrameReader::Status::NeedMore) break;
            if (status == FrameReader::Status::Failed || !HandleFrame(frame)) {
                ok = false;
                break;
            }
        }
        if (!ok) break;
    }
    Break();
}

bool ClientConnection::HandleFrame(Frame& frame) {
    switch (frame.header.kind) {
    case wire::FrameKind::Reply: {
        Reader in(frame.payload);
        std::int32_t result;
        if (!in.I32(result)) return false;
        std::shared_ptr<PendingCall> pending;
        std::lock_guard<std::mutex> lock(m_callsMutex);
        auto it = m_calls.find(frame.header.requestId);
        // A reply nobody waits for any more belongs to a call that timed out: the connection is
        // already being closed, and an unknown id is never a valid reply.
        if (it == m_calls.end()) return false;
        pending = it->second;
        pending->result = result;
        pending->outs.assign(frame.payload.begin() + 4, frame.payload.end());
        pending->finished = true;
        pending->arrived.store(true, std::memory_order_release);
        pending->done.notify_one();
        return true;
    }
    case wire::FrameKind::Callback:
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
        entry.second->done.notify_one();
    }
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
