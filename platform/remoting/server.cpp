/*
 * Accepts clients on a Unix socket and runs their calls against a session made for each client.
 * The acceptor thread admits a peer and starts a connection, whose reader thread takes the hello,
 * then runs each call itself or queues it for the dispatcher thread; a delivery thread writes
 * one-way events. These threads share one socket, so m_writeMutex keeps frames whole, while the
 * connection's m_mutex guards its queues and pending callbacks. A connection ends through Drop;
 * the reader then joins the other two threads, tears down and marks itself finished for Reap.
 */
#include "platform/remoting/server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/interface_stubs.h"
#include "platform/remoting/remote_interfaces.h"

namespace oxa::remoting {

// ---------------------------------------------------------------- Server

Server::Server(ISessionFactory& sessions, const ServerOptions& options) : m_sessions(sessions), m_options(options) {}

// Stop joins the acceptor, which uses this object's members, before they are destroyed.
Server::~Server() { Stop(); }

result_t Server::Start(const std::string& path) {
    // The acceptor stays joinable until Stop joins it, so a second Start is refused while running
    // and allowed again after Stop.
    if (m_acceptor.joinable()) return errAlreadyDone;
    UniqueFd listener;
    const result_t listening = ListenUnix(path, m_options.socketMode, listener);
    if (OXA_FAILED(listening)) return listening;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::unlink(path.c_str());
        return ResultFromErrno(errno);
    }
    // The pipe, path, listener and flag are all set before the acceptor thread starts, since that
    // thread reads them without a lock.
    m_wakeRead.Reset(pipeFds[0]);
    m_wakeWrite.Reset(pipeFds[1]);
    m_path = path;
    m_listener = std::move(listener);
    m_stopping.store(false);
    m_acceptor = std::thread([this] { AcceptLoop(); });
    return sOk;
}

// Does nothing when the server was not started or is already stopped. The acceptor is joined
// before the connections are dropped, so none can be added behind DropAll.
void Server::Stop() {
    if (!m_acceptor.joinable()) return;
    // The flag goes up before the wake byte, so the acceptor finds it set when poll returns.
    m_stopping.store(true);
    const char wake = 1;
    (void)!::write(m_wakeWrite.Get(), &wake, 1);
    m_acceptor.join();
    m_listener.Reset();
    struct stat st;
    // The path is removed only if a socket is still there; a regular file or a link put in its
    // place is left alone.
    if (::lstat(m_path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(m_path.c_str());
    // Dropping all connections first lets them wind down at the same time; Reap then waits for
    // them one by one.
    DropAll();
    Reap(true);
    m_wakeRead.Reset();
    m_wakeWrite.Reset();
}

void Server::AcceptLoop() {
    while (!m_stopping.load()) {
        pollfd fds[2] = {{m_listener.Get(), POLLIN, 0}, {m_wakeRead.Get(), POLLIN, 0}};
        // The 500 ms limit lets finished connections be reaped even when no new client arrives.
        const int rc = ::poll(fds, 2, 500);
        Reap(false);
        if (rc <= 0 || m_stopping.load()) continue;
        if (!(fds[0].revents & POLLIN)) continue;
        // From here on, each continue closes the new client, because the local UniqueFd still owns
        // the descriptor.
        UniqueFd client(AcceptClient(m_listener.Get(), m_wakeRead.Get()));
        if (!client) continue;
        PeerCredentials peer;
        if (OXA_FAILED(GetPeerCredentials(client.Get(), peer))) continue;
        if (!Admit(peer)) continue;
        objptr_t<IServiceLocator> session = m_sessions.CreateSession(peer);
        if (!session) continue;
        auto connection = std::make_shared<ServerConnection>(*this, std::move(client), peer);
        // The session is in place before Start, because the connection's threads use it without a
        // lock.
        connection->m_session = std::move(session);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_connections.push_back(connection);
        }
        connection->Start();
    }
}

// Connections that are already closing do not count against the user. With a limit of 4, a user
// holding 3 is admitted and one holding 4 is refused. Only the acceptor thread admits and adds
// connections, so the count cannot grow between this check and the insertion.
bool Server::Admit(const PeerCredentials& peer) {
    std::size_t held = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& connection : m_connections)
            if (!connection->Closing() && connection->Peer().uid == peer.uid) ++held;
        if (held < m_options.maxConnectionsPerUid) {
            // Forgetting the user here means a later refusal is reported again.
            m_refusing.erase(peer.uid);
            return true;
        }
        ++m_refused;
        // Told once: a user that keeps knocking does not fill the service's log.
        if (!m_refusing.insert(peer.uid).second) return false;
    }
    // The session factory is called after m_mutex is released, so it may ask the server for its
    // counts without deadlock.
    m_sessions.ConnectionsRefused(peer, held);
    return false;
}

// Takes out the finished connections, or every one when all is set, under the lock, and joins them
// after it. Drop locks the server's mutex itself, so calling it inside the locked block would
// deadlock.
void Server::Reap(bool all) {
    std::list<std::shared_ptr<ServerConnection>> done;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            if (all || (*it)->Finished()) {
                done.push_back(*it);
                it = m_connections.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& connection : done) {
        connection->Drop();
        // Joining the reader is enough: it joins the dispatcher and delivery threads before it
        // ends.
        if (connection->m_reader.joinable()) connection->m_reader.join();
    }
}

void Server::DropAll() {
    std::list<std::shared_ptr<ServerConnection>> connections;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The copied list holds references, so the connections outlive the unlocked loop below
        // even if they are reaped meanwhile.
        connections = m_connections;
    }
    for (auto& connection : connections) connection->Drop();
}

// While this is false, clients can still connect and greet, and their calls wait in the queue. A
// call that is already running is not interrupted.
void Server::SetAnswering(bool answering) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answering = answering;
    }
    m_answeringChanged.notify_all();
}

bool Server::Answering() const {
    std::lock_guard<std::mutex> lock(const_cast<std::mutex&>(m_mutex));
    return m_answering;
}

std::size_t Server::ConnectionCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t count = 0;
    // Dropped connections stay in the list until they are reaped, so they are skipped here.
    for (auto& connection : m_connections)
        if (!connection->Closing()) ++count;
    return count;
}

// Counts each refused attempt, including those not reported to the session factory.
std::uint64_t Server::RefusedCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refused;
}

// Blocks the dispatcher until the service answers or the connection is dropped. False means
// dropped, even if the service is answering by then.
bool Server::WaitAnswering(ServerConnection& connection) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_answeringChanged.wait(lock, [&] { return m_answering || connection.Closing(); });
    return !connection.Closing();
}

// ---------------------------------------------------------------- ServerConnection

ServerConnection::ServerConnection(Server& server, UniqueFd fd, const PeerCredentials& peer)
    : m_server(server), m_fd(std::move(fd)), m_peer(peer) {}

ServerConnection::~ServerConnection() {
    // Drop comes before the joins, as a thread blocked in recv or on a condition would otherwise
    // not end.
    Drop();
    for (std::thread* t : {&m_reader, &m_dispatcher, &m_delivery})
        if (t->joinable() && t->get_id() != std::this_thread::get_id()) t->join();
}

void ServerConnection::Start() {
    m_reader = std::thread([this] { ReaderLoop(); });
}

// The exchange lets only the first caller through, so several threads may call this. The socket is
// shut down, not closed: blocked reads and writes return while the descriptor number stays
// reserved. The caller must hold neither this connection's m_mutex nor the server's, since both
// are locked here.
void ServerConnection::Drop() {
    if (m_closing.exchange(true)) return;
    ::shutdown(m_fd.Get(), SHUT_RDWR);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Callbacks still in the map have no answer yet, so their waiting callers are released
        // with errConnectionLost.
        for (auto& entry : m_callbacks) {
            entry.second->finished = true;
            entry.second->result = errConnectionLost;
            entry.second->done.notify_one();
        }
    }
    // The flag was set before m_mutex was taken and released above, so a waiter has either seen it
    // or is already asleep and gets this notice.
    m_callsChanged.notify_all();
    m_oneWayChanged.notify_all();
    m_deliveredChanged.notify_all();
    { std::lock_guard<std::mutex> lock(m_server.m_mutex); }
    // The empty lock just above does the same for WaitAnswering, which checks Closing under the
    // server's mutex; without it this wake-up could fall between its check and its sleep.
    m_server.m_answeringChanged.notify_all();
}

void ServerConnection::ReaderLoop() {
    FrameReader reader(m_server.m_options.maxPayload);
    // Clients send small calls; bigger frames simply take several reads.
    std::vector<std::uint8_t> buffer(16 * 1024);
    Frame frame;
    bool ok = true;
    bool greeted = false;
    // The whole hello by then, however it trickles in.
    const Clock::time_point helloDeadline = DeadlineAfter(m_server.m_options.helloTimeoutMs);
    while (ok && !m_closing.load()) {
        // The deadline is one fixed point in time, so a hello sent byte by byte does not extend
        // it. After the greeting, recv waits without a limit until data comes, the peer closes or
        // Drop shuts the socket down.
        if (!greeted && WaitReadable(m_fd.Get(), helloDeadline) <= 0) break;
        const ssize_t n = ::recv(m_fd.Get(), buffer.data(), buffer.size(), 0);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        reader.Feed(buffer.data(), static_cast<std::size_t>(n));
        // One read may hold several frames or part of one, so the loop runs until the reader needs
        // more bytes.
        for (;;) {
            const FrameReader::Status status = reader.Next(frame);
            if (status == FrameReader::Status::NeedMore) break;
            if (status == FrameReader::Status::Failed) {
                ok = false;
                break;
            }
            if (!greeted) {
                greeted = HandleHello(frame);
                if (!greeted) ok = false;
                if (!ok) break;
                continue;
            }
            // Only replies continue over several frames.
            if ((frame.header.flags & wire::kFlagMore) != 0) {
                ok = false;
                break;
            }
            if (frame.header.kind == wire::FrameKind::Call) {
                // The common case, a client waiting for one answer, saves the hand-over to the
                // dispatcher thread.
                if (MayRunInline(frame)) {
                    // Running here is limited to stubs that do not wait for a callback, because
                    // this thread is the one that reads callback replies and such a stub would
                    // wait for itself.
                    HandleCall(frame);
                    continue;
                }
                std::lock_guard<std::mutex> lock(m_mutex);
                // Both bounds end the connection instead of blocking. With a limit of 8 calls, the
                // ninth to arrive while 8 wait drops the client.
                if (m_calls.size() >= m_server.m_options.maxQueuedCalls ||
                    m_queuedCallBytes + frame.payload.size() > m_server.m_options.maxQueuedCallBytes) {
                    ok = false;
                    break;
                }
                // The size is added before the move, which empties the frame; DispatchLoop
                // subtracts the same amount when it takes the call.
                m_queuedCallBytes += frame.payload.size();
                m_calls.push_back(std::move(frame));
                m_callsChanged.notify_one();
            } else if (frame.header.kind == wire::FrameKind::CallbackReply) {
                Reader in(frame.payload);
                std::int32_t result;
                if (!in.I32(result)) {
                    ok = false;
                    break;
                }
                std::lock_guard<std::mutex> lock(m_mutex);
                auto it = m_callbacks.find(frame.header.requestId);
                // Each id is answered once: the first reply erases it, so a duplicate or an
                // invented id ends the connection.
                if (it == m_callbacks.end()) {
                    ok = false;
                    break;
                }
                it->second->result = result;
                // The first 4 bytes are the result just read, so a 10-byte payload leaves 6 bytes
                // of outs.
                it->second->outs.assign(frame.payload.begin() + 4, frame.payload.end());
                it->second->finished = true;
                it->second->done.notify_one();
                // The waiting CallBack holds its own reference to the entry, so erasing it from
                // the map does not free it.
                m_callbacks.erase(it);
            } else {
                ok = false;
                break;
            }
        }
    }
    // Drop wakes the other two threads, and they are joined before Teardown because it clears
    // members they use without a lock. The finished flag comes last, so that the acceptor's Reap
    // joins a thread with nothing left to do.
    Drop();
    if (m_dispatcher.joinable()) m_dispatcher.join();
    if (m_delivery.joinable()) m_delivery.join();
    Teardown();
    m_finished.store(true);
}

// A wrong magic, a short payload or extra bytes end the connection without an answer. A wrong
// version is answered first with this side's version and errInvalidVersion, so the client can tell
// why.
bool ServerConnection::HandleHello(const Frame& frame) {
    if (frame.header.kind != wire::FrameKind::Hello) return false;
    Reader in(frame.payload);
    std::uint32_t magic = 0, version = 0;
    if (!in.U32(magic) || !in.U32(version) || !in.AtEnd() || magic != wire::kMagic) return false;
    const bool accepted = version == wire::kVersion;
    Writer out;
    out.U32(wire::kMagic);
    out.U32(wire::kVersion);
    out.I32(accepted ? sOk : errInvalidVersion);
    wire::FrameHeader header;
    header.kind = wire::FrameKind::Hello;
    if (OXA_FAILED(WriteFrame(header, out.Bytes())) || !accepted) return false;
    // A client that never greets costs the service one thread, not three.
    m_dispatcher = std::thread([this] { DispatchLoop(); });
    m_delivery = std::thread([this] { DeliveryLoop(); });
    return true;
}

void ServerConnection::DispatchLoop() {
    for (;;) {
        Frame frame;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Cleared under the same lock that guards the queue, so MayRunInline cannot see an
            // idle dispatcher between two queued calls.
            m_dispatching = false;
            m_callsChanged.wait(lock, [&] { return !m_calls.empty() || m_closing.load(); });
            // Calls still queued when the connection closes are discarded without a reply.
            if (m_closing.load()) return;
            frame = std::move(m_calls.front());
            m_calls.pop_front();
            m_queuedCallBytes -= frame.payload.size();
            m_dispatching = true;
        }
        // The call is already off the queue, but m_dispatching stays true during this wait, so
        // later calls queue behind it instead of overtaking it.
        if (!m_server.WaitAnswering(*this)) return;
        HandleCall(frame);
    }
}

bool ServerConnection::MayRunInline(const Frame& frame) {
    if (StubMayCallBack(frame.header.target, frame.header.operation)) return false;
    if (!m_server.Answering()) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty queue and an idle dispatcher keep calls in order and HandleCall on one thread at a
    // time. Only the reader adds calls, so none can start while it runs one inline.
    return m_calls.empty() && !m_dispatching;
}

// Uses m_interfaces and m_session without a lock, which holds because the reader and the
// dispatcher never run it together.
void ServerConnection::HandleCall(Frame& frame) {
    Reader in(frame.payload);
    Writer outs;
    result_t result = errInterfaceNotSupported;
    const iid_t target = frame.header.target;
    if (target == wire::kLocatorTarget) {
        std::uint32_t iid = 0;
        if (frame.header.operation != wire::kLocatorQueryInterface) {
            result = errMethodNotFound;
        } else if (!in.U32(iid) || !in.AtEnd()) {
            result = errBadData;
        } else if (!FindRemoteInterface(iid)) {
            result = errInterfaceNotSupported;
        } else {
            objptr_t<IObject> found;
            result = m_session->GetInterface(iid, 0, found.Ref());
            // The object is kept for the life of the connection, so later calls on this id reach
            // the same one.
            if (OXA_SUCCEEDED(result) && found) m_interfaces[iid] = found;
            // Success without an object would tell the client that the interface is served, so it
            // becomes a failure.
            if (OXA_SUCCEEDED(result) && !found) result = errUnexpected;
        }
    } else {
        auto it = m_interfaces.find(target);
        // A call may come without a locator query before it; the object is then fetched now,
        // provided the interface has a row.
        if (it == m_interfaces.end() && FindRemoteInterface(target)) {
            objptr_t<IObject> found;
            if (OXA_SUCCEEDED(m_session->GetInterface(target, 0, found.Ref())) && found)
                it = m_interfaces.emplace(target, found).first;
        }
        if (it != m_interfaces.end()) {
            // An exception leaving this function would end the whole process, as it runs directly
            // on a connection thread.
            try {
                result = DispatchServiceCall(*this, target, it->second.get(), frame.header.operation, in, outs);
            } catch (const std::bad_alloc&) {
                result = errOutOfMemory;
            } catch (...) {
                result = errUnknownException;
            }
        }
    }
    if (result == errBadData) outs.Bytes().clear();
    // The reply goes out before the possible Drop, so the client can still read the reason.
    WriteReply(frame, result, outs.Bytes());
    // Arguments that do not decode mean the peer does not speak our protocol: it goes.
    if (result == errBadData) Drop();
}

void ServerConnection::WriteReply(const Frame& call, result_t result, const std::vector<std::uint8_t>& outs) {
    Writer reply;
    // An answer beyond what any client takes is refused as such rather than sent in vain.
    const bool fits = 4 + outs.size() <= m_server.m_options.maxReply;
    // The 4 counts the result code ahead of the outs. With a maxReply of 100, 96 bytes of outs
    // fit; 97 are left out and the client gets only errInvalidSize.
    reply.I32(fits ? result : errInvalidSize);
    if (fits) reply.Raw(outs.data(), outs.size());
    wire::FrameHeader header;
    header.kind = wire::FrameKind::Reply;
    header.target = call.header.target;
    header.operation = call.header.operation;
    header.requestId = call.header.requestId;
    if (OXA_FAILED(WriteReplyFrames(header, reply.Bytes()))) Drop();
}

result_t ServerConnection::WriteReplyFrames(const wire::FrameHeader& header, const std::vector<std::uint8_t>& reply) {
    // One frame per maxPayload bytes, written back to back: no other frame comes between them.
    const std::size_t step = m_server.m_options.maxPayload;
    std::lock_guard<std::mutex> lock(m_writeMutex);
    std::size_t at = 0;
    do {
        const std::size_t size = std::min(step, reply.size() - at);
        wire::FrameHeader h = header;
        h.length = static_cast<std::uint32_t>(size);
        // With a step of 1000, a reply of 2500 bytes goes out as 1000, 1000 and 500, the first two
        // flagged as continued; one of exactly 1000 is a single unflagged frame.
        h.flags = at + size < reply.size() ? wire::kFlagMore : wire::kFlagNone;
        std::uint8_t head[wire::kHeaderSize];
        wire::EncodeHeader(h, head);
        // Checked before each frame, so a long reply stops soon after another thread drops the
        // connection.
        if (m_closing.load()) return errConnectionLost;
        // Each frame has the whole write deadline: a client that keeps reading is never cut off.
        const Clock::time_point deadline = DeadlineAfter(m_server.m_options.writeTimeoutMs);
        result_t written = WriteAll(m_fd.Get(), head, sizeof(head), deadline);
        if (OXA_SUCCEEDED(written) && size > 0) written = WriteAll(m_fd.Get(), reply.data() + at, size, deadline);
        if (OXA_FAILED(written)) return written;
        at += size;
    } while (at < reply.size());
    return sOk;
}

// Sends one frame that must fit in maxPayload, as only replies may be split. Header and payload
// share one buffer and go out in one write under m_writeMutex. Callers end the connection on
// failure, since part of a frame may already be on the wire.
result_t ServerConnection::WriteFrame(const wire::FrameHeader& header, const std::vector<std::uint8_t>& payload) {
    if (payload.size() > m_server.m_options.maxPayload) return errInvalidSize;
    wire::FrameHeader h = header;
    h.length = static_cast<std::uint32_t>(payload.size());
    std::vector<std::uint8_t> bytes(wire::kHeaderSize + payload.size());
    wire::EncodeHeader(h, bytes.data());
    std::copy(payload.begin(), payload.end(), bytes.begin() + wire::kHeaderSize);
    std::lock_guard<std::mutex> lock(m_writeMutex);
    if (m_closing.load()) return errConnectionLost;
    const result_t written =
        WriteAll(m_fd.Get(), bytes.data(), bytes.size(), DeadlineAfter(m_server.m_options.writeTimeoutMs));
    return written;
}

void ServerConnection::DeliveryLoop() {
    // Everything queued goes out in one write, up to a bound: a burst of events costs a few
    // system calls instead of one each.
    constexpr std::size_t kBatchBytes = 256 * 1024;
    std::vector<std::uint8_t> batch;
    for (;;) {
        std::uint64_t last = 0;
        batch.clear();
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_oneWayChanged.wait(lock, [&] { return !m_oneWay.empty() || m_closing.load(); });
            if (m_closing.load()) return;
            // The first item is taken whatever its size, or one above the bound would stay queued
            // for good. With 200 KiB in the batch, a 50 KiB payload still joins it, while one of
            // 60 KiB waits for the next round.
            while (!m_oneWay.empty() && (batch.empty() || batch.size() + m_oneWay.front().payload.size() <= kBatchBytes)) {
                OneWay& item = m_oneWay.front();
                item.header.length = static_cast<std::uint32_t>(item.payload.size());
                const std::size_t at = batch.size();
                batch.resize(at + wire::kHeaderSize + item.payload.size());
                wire::EncodeHeader(item.header, batch.data() + at);
                std::copy(item.payload.begin(), item.payload.end(), batch.begin() + static_cast<std::ptrdiff_t>(at + wire::kHeaderSize));
                last = item.sequence;
                m_oneWay.pop_front();
            }
        }
        result_t written;
        {
            // The queue's lock is released before this write, so posting events goes on while the
            // socket is slow.
            std::lock_guard<std::mutex> lock(m_writeMutex);
            written = m_closing.load() ? errConnectionLost
                                       : WriteAll(m_fd.Get(), batch.data(), batch.size(),
                                                  DeadlineAfter(m_server.m_options.writeTimeoutMs));
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Recorded after the write and not when the items leave the queue, so FlushOneWay does
            // not return while their bytes are still being written.
            m_delivered = last;
        }
        m_deliveredChanged.notify_all();
        if (OXA_FAILED(written)) {
            Drop();
            return;
        }
    }
}

// Only queues the event, so the caller does not wait for the socket. A full queue ends the
// connection.
result_t ServerConnection::PostOneWay(std::uint32_t target, std::uint32_t operation,
                                      std::vector<std::uint8_t> payload) {
    if (payload.size() > m_server.m_options.maxPayload) return errInvalidSize;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closing.load()) return errConnectionLost;
        if (m_oneWay.size() < m_server.m_options.maxQueuedCallbacks) {
            OneWay item;
            // The number is given under the lock that also orders the queue, so the last item of a
            // batch carries its highest number.
            item.sequence = ++m_posted;
            item.header.kind = wire::FrameKind::Callback;
            item.header.flags = wire::kFlagOneWay;
            item.header.target = target;
            item.header.operation = operation;
            item.payload = std::move(payload);
            m_oneWay.push_back(std::move(item));
            m_oneWayChanged.notify_one();
            return sOk;
        }
    }
    // A client that has stopped reading its events is not allowed to grow the service's memory.
    Drop();
    return errConnectionLost;
}

// Waits for the events posted before this call, not for later ones. If 7 were posted and 5
// delivered, it returns once 7 is reached, even if 8 and 9 have joined. It also returns when the
// connection closes, so a return does not prove delivery.
void ServerConnection::FlushOneWay() {
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::uint64_t target = m_posted;
    m_deliveredChanged.wait(lock, [&] { return m_delivered >= target || m_closing.load(); });
}

// Sends a request to the client and waits for its answer. It must not run on the reader thread,
// which has to stay free to receive that answer.
result_t ServerConnection::CallBack(std::uint32_t target, std::uint32_t operation,
                                    const std::vector<std::uint8_t>& args, std::vector<std::uint8_t>& outs) {
    outs.clear();
    auto pending = std::make_shared<PendingCallback>();
    std::uint64_t id;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closing.load()) return errConnectionLost;
        id = m_nextCallbackId++;
        // Registered before the frame is written, because the answer can arrive before WriteFrame
        // returns.
        m_callbacks.emplace(id, pending);
    }
    wire::FrameHeader header;
    header.kind = wire::FrameKind::Callback;
    header.target = target;
    header.operation = operation;
    header.requestId = id;
    const result_t written = WriteFrame(header, args);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (OXA_FAILED(written)) {
        m_callbacks.erase(id);
        // Drop locks m_mutex itself, so it has to be released first here and in the timeout case
        // below.
        lock.unlock();
        Drop();
        return errConnectionLost;
    }
    // The test of finished covers an answer that came before the wait began, and a wake-up without
    // one.
    const bool answered = pending->done.wait_until(lock, DeadlineAfter(m_server.m_options.callbackTimeoutMs),
                                                   [&] { return pending->finished; });
    // The reader has already erased an answered entry, which makes this a no-op; after Drop or a
    // timeout it is still there.
    m_callbacks.erase(id);
    if (!answered) {
        lock.unlock();
        Drop();
        return errCallTimeout;
    }
    outs = std::move(pending->outs);
    return pending->result;
}

// The same handle gives the same proxy, so the pointer passed to Unsubscribe matches the one that
// was subscribed. Null means an unknown handle with create false, or the receiver limit reached.
objptr_t<vul::IRemoteEventsReceiver> ServerConnection::ReceiverProxy(std::uint32_t handle, bool create) {
    std::lock_guard<std::mutex> lock(m_receiversMutex);
    auto it = m_receivers.find(handle);
    if (it != m_receivers.end()) return it->second;
    if (!create || m_receivers.size() >= m_server.m_options.maxReceivers) return nullptr;
    objptr_t<vul::IRemoteEventsReceiver> proxy = MakeRemoteReceiverProxy(shared_from_this(), handle);
    m_receivers.emplace(handle, proxy);
    return proxy;
}

void ServerConnection::RememberSubscription(std::uint32_t handle, vul::IEventSubscriber* subscriber) {
    std::lock_guard<std::mutex> lock(m_receiversMutex);
    // There is one entry per handle: a later subscription on the same handle replaces the earlier
    // one.
    m_subscriptions[handle] = objptr_t<vul::IEventSubscriber>(subscriber);
}

void ServerConnection::ForgetSubscription(std::uint32_t handle) {
    objptr_t<vul::IEventSubscriber> subscriber;
    objptr_t<vul::IRemoteEventsReceiver> receiver;
    // The two pointers are declared before the lock, so they are destroyed after it is released
    // and no release of an object runs under m_receiversMutex.
    std::lock_guard<std::mutex> lock(m_receiversMutex);
    auto it = m_subscriptions.find(handle);
    if (it != m_subscriptions.end()) {
        subscriber.swap(it->second);
        m_subscriptions.erase(it);
    }
    auto r = m_receivers.find(handle);
    if (r != m_receivers.end()) {
        receiver.swap(r->second);
        m_receivers.erase(r);
    }
}

// Runs once, at the end of the reader thread, after the other two threads have been joined.
void ServerConnection::Teardown() {
    std::map<std::uint32_t, objptr_t<vul::IRemoteEventsReceiver>> receivers;
    std::map<std::uint32_t, objptr_t<vul::IEventSubscriber>> subscriptions;
    {
        std::lock_guard<std::mutex> lock(m_receiversMutex);
        // The maps are swapped out so that Unsubscribe, which runs the service's code, is called
        // without the lock held.
        receivers.swap(m_receivers);
        subscriptions.swap(m_subscriptions);
    }
    // A client that went without unsubscribing is unsubscribed here, so the service stops
    // posting events nobody will read.
    for (auto& entry : subscriptions) {
        auto r = receivers.find(entry.first);
        if (r != receivers.end() && entry.second) entry.second->Unsubscribe(r->second.get());
    }
    subscriptions.clear();
    receivers.clear();
    // The interface objects are released before the session that handed them out.
    m_interfaces.clear();
    m_session.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_oneWay.clear();
}

}  // namespace oxa::remoting
