// The service side of the remoting: the accept loop on the service's socket and one connection
// object per client, with its reader thread, a dispatcher that runs the client's calls one after
// the other, and a delivery thread that writes one-way callbacks (events) in the order in which
// they were posted.
//
// Every client gets its own session: a service locator made for the peer's credentials, which the
// kernel records for the socket (SO_PEERCRED). Nothing the client sends says who it is.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "oxa/interfaces.h"
#include "platform/include/service/event_subscriber.h"
#include "platform/remoting/frame_reader.h"
#include "platform/remoting/unix_socket.h"

namespace oxa::remoting {

class ServerConnection;

struct ServerOptions {
    // How long a write to a client (a reply or a callback) may wait for room in the socket; a
    // client that reads nothing for that long is dropped.
    std::int64_t writeTimeoutMs = 10000;
    // How long a callback that wants an answer waits for it.
    std::int64_t callbackTimeoutMs = 10000;
    std::uint32_t maxPayload = wire::kDefaultMaxPayload;
    // The largest reply, sent in frames of at most maxPayload bytes; a bigger one is answered with
    // 0x8000005c instead.
    std::uint64_t maxReply = wire::kDefaultMaxReply;
    // Calls received and not yet answered, and one-way callbacks not yet written, per connection;
    // beyond these the client is dropped rather than letting it grow the service without bound.
    std::size_t maxQueuedCalls = 1024;
    // The bytes of those calls: a thousand calls of a frame each would be gigabytes.
    std::size_t maxQueuedCallBytes = 64 * 1024 * 1024;
    std::size_t maxQueuedCallbacks = 65536;
    // A client that has not greeted this long after it connected is dropped; until it greets, a
    // connection has one thread.
    std::int64_t helloTimeoutMs = 5000;
    // Open connections of one user id; a client beyond them is refused (the socket is closed at once).
    std::size_t maxConnectionsPerUid = 64;
    // Receivers subscribed over one connection; a subscription beyond them is refused.
    std::size_t maxReceivers = 64;
    unsigned socketMode = 0666;
};

// Makes the session of each client.
class ISessionFactory {
public:
    virtual ~ISessionFactory() = default;
    // The services offered to a client with these credentials (one reference for the caller), or
    // null to refuse the client.
    virtual objptr_t<IServiceLocator> CreateSession(const PeerCredentials& peer) = 0;
    // A client was refused because its user holds `held` connections already; told once until a
    // connection of that user is accepted again.
    virtual void ConnectionsRefused(const PeerCredentials& peer, std::size_t held) {
        (void)peer;
        (void)held;
    }
};

class Server {
public:
    Server(ISessionFactory& sessions, const ServerOptions& options = ServerOptions());
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens at path (see ListenUnix for an existing file) and starts accepting.
    result_t Start(const std::string& path);
    // Stops accepting, drops every client and waits for their threads; removes the socket file.
    void Stop();

    // Drops every connected client; the service goes on accepting new ones.
    void DropAll();
    // While not answering, calls are received but wait unanswered; answering again runs them.
    void SetAnswering(bool answering);
    bool Answering() const;
    std::size_t ConnectionCount();
    // The clients refused so far for holding too many connections.
    std::uint64_t RefusedCount();

    const ServerOptions& Options() const noexcept { return m_options; }

private:
    friend class ServerConnection;

    void AcceptLoop();
    // Whether a new client of the peer's user may connect (see maxConnectionsPerUid).
    bool Admit(const PeerCredentials& peer);
    void Reap(bool all);
    // Blocks the caller while the service does not answer; false when the connection closes.
    bool WaitAnswering(ServerConnection& connection);

    ISessionFactory& m_sessions;
    ServerOptions m_options;
    std::string m_path;
    UniqueFd m_listener;
    UniqueFd m_wakeRead, m_wakeWrite;
    std::thread m_acceptor;
    std::atomic<bool> m_stopping{false};

    std::mutex m_mutex;
    std::condition_variable m_answeringChanged;
    bool m_answering = true;
    std::list<std::shared_ptr<ServerConnection>> m_connections;
    std::uint64_t m_refused = 0;
    std::set<uid_t> m_refusing;  // users refused since their last accepted connection
};

// One client. Shared-owned: callback proxies handed to the service hold it weakly, so a proxy that
// the service keeps after the client went fails cleanly.
class ServerConnection : public std::enable_shared_from_this<ServerConnection> {
public:
    ServerConnection(Server& server, UniqueFd fd, const PeerCredentials& peer);
    ~ServerConnection();

    const PeerCredentials& Peer() const noexcept { return m_peer; }

    // Queues a one-way callback for the delivery thread; errConnectionLost when closed, and the
    // connection is dropped when its queue is full.
    result_t PostOneWay(std::uint32_t target, std::uint32_t operation, std::vector<std::uint8_t> payload);
    // Waits until every one-way callback posted so far has been written (or the connection ended).
    void FlushOneWay();
    // A callback that wants its answer: the outs after the result code, like a client call.
    result_t CallBack(std::uint32_t target, std::uint32_t operation, const std::vector<std::uint8_t>& args,
                      std::vector<std::uint8_t>& outs);

    // The server-side stand-in of the client's receiver registered under handle (made on first use,
    // unless the connection holds maxReceivers already: null then).
    objptr_t<vul::IRemoteEventsReceiver> ReceiverProxy(std::uint32_t handle, bool create);
    // Records that receiver was subscribed through subscriber, so that a client that vanishes is
    // unsubscribed; Forget removes the record.
    void RememberSubscription(std::uint32_t handle, vul::IEventSubscriber* subscriber);
    void ForgetSubscription(std::uint32_t handle);

    // Shuts the socket; the threads end and the session is let go.
    void Drop();
    bool Finished() const noexcept { return m_finished.load(); }
    bool Closing() const noexcept { return m_closing.load(); }

private:
    friend class Server;

    void Start();
    void ReaderLoop();
    void DispatchLoop();
    void DeliveryLoop();
    void Teardown();
    // Answers the client's hello; true when the client may go on, with the calls' threads started.
    bool HandleHello(const Frame& frame);
    void HandleCall(Frame& frame);
    // Whether the reader may run this call itself: the dispatcher is idle with nothing queued, the
    // service answers, and the operation never waits for a callback answer (which only the reader
    // could read).
    bool MayRunInline(const Frame& frame);
    result_t WriteFrame(const wire::FrameHeader& header, const std::vector<std::uint8_t>& payload);
    void WriteReply(const Frame& call, result_t result, const std::vector<std::uint8_t>& outs);
    result_t WriteReplyFrames(const wire::FrameHeader& header, const std::vector<std::uint8_t>& reply);

    struct PendingCallback {
        std::condition_variable done;
        bool finished = false;
        result_t result = errNetworkError;
        std::vector<std::uint8_t> outs;
    };
    struct OneWay {
        std::uint64_t sequence;
        wire::FrameHeader header;
        std::vector<std::uint8_t> payload;
    };

    Server& m_server;
    UniqueFd m_fd;
    PeerCredentials m_peer;
    objptr_t<IServiceLocator> m_session;
    std::map<iid_t, objptr_t<IObject>> m_interfaces;  // dispatcher thread only

    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_finished{false};
    std::thread m_reader, m_dispatcher, m_delivery;

    std::mutex m_writeMutex;

    std::mutex m_mutex;
    std::condition_variable m_callsChanged;      // the dispatcher waits on it
    std::condition_variable m_oneWayChanged;     // the delivery thread waits on it
    std::condition_variable m_deliveredChanged;  // FlushOneWay waits on it
    bool m_dispatching = false;
    std::deque<Frame> m_calls;
    std::size_t m_queuedCallBytes = 0;  // the payloads in m_calls
    std::deque<OneWay> m_oneWay;
    std::uint64_t m_posted = 0, m_delivered = 0;
    std::uint64_t m_nextCallbackId = 1;
    std::map<std::uint64_t, std::shared_ptr<PendingCallback>> m_callbacks;

    std::mutex m_receiversMutex;
    std::map<std::uint32_t, objptr_t<vul::IRemoteEventsReceiver>> m_receivers;
    std::map<std::uint32_t, objptr_t<vul::IEventSubscriber>> m_subscriptions;
};

}  // namespace oxa::remoting
