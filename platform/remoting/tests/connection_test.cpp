// Client and server of the remoting in one process, over a real socket in a temporary folder.
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/include/service/app_info_provider.h"
#include "platform/include/service/backup_manager.h"
#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/connection_factory.h"
#include "platform/remoting/counted_object.h"
#include "platform/remoting/interface_stubs.h"
#include "platform/remoting/remote_interfaces.h"
#include "platform/remoting/server.h"
#include "platform/remoting/wire.h"

namespace oxa::remoting {
namespace {

// Owns a folder of its own for each test, so tests that run at the same time do not meet on one
// socket path. The folder and all that is in it go away with the object.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/mivo-remoting-test-XXXXXX";
        if (::mkdtemp(pattern)) m_path = pattern;
    }
    ~TempDir() {
        // The overload with an error code does not report a failed removal by throwing, which a
        // destructor must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The role 5 is a mark the tests look for: it differs from the 0 and 9 they start with, so it can
// only have come over the connection.
class FakeInfo final : public CountedObject<vul::IProductInfoProvider> {
public:
    result_t GetCurrentUserRole(std::uint32_t& role) override {
        role = 5;
        return sOk;
    }
};

// Keeps the receivers it is given and asks each for its name.
class FakeSubscriber final : public CountedObject<vul::IEventSubscriber> {
public:
    // Calls back into the client before it answers: the client has to serve GetReceiverName while
    // its own Subscribe is still waiting. This is why Subscribe counts as a call that may call
    // back.
    result_t Subscribe(vul::IRemoteEventsReceiver* receiver, const vul::EventFilter&,
                       std::optional<types::string16_t>&) override {
        // Requests are served on the server's threads while the tests look at the list from
        // theirs, so both sides take this lock.
        std::lock_guard<std::mutex> lock(mutex);
        nameResult = receiver->GetReceiverName(name);
        receivers.emplace_back(receiver);
        return sOk;
    }
    // Finds the receiver by its address. It works only if the server passes the same proxy for a
    // client's receiver to Subscribe and Unsubscribe; a new proxy for each call would end in
    // errNotFound.
    result_t Unsubscribe(vul::IRemoteEventsReceiver* receiver) override {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = receivers.begin(); it != receivers.end(); ++it)
            if (it->get() == receiver) {
                receivers.erase(it);
                return sOk;
            }
        return errNotFound;
    }
    std::mutex mutex;
    std::vector<objptr_t<vul::IRemoteEventsReceiver>> receivers;
    std::vector<objptr_t<vul::IRemoteEventsReceiver>> kept;  // kept even after the client goes
    types::string16_t name;
    result_t nameResult = errUnexpected;
};

// Lists as many objects with long paths as it is told: an answer of any size.
class FakeBackup final : public CountedObject<vul::IVultBackupManager> {
public:
    // Each path has 1000 UTF-16 characters, about 2000 bytes, so the count sets the size of the
    // reply: 3000 items make about 6 MB. The ids run from 1 to the count, so the last id tells
    // whether the list arrived whole.
    result_t Query(const vul::QueryFilter&, vul::BackupItems& items) override {
        const types::string16_t path(std::u16string(1000, u'p').c_str());
        for (std::uint64_t id = 1; id <= count.load(); ++id) {
            vul::BackupItemInfo item;
            item.id = id;
            item.path = path;
            items.push_back(std::move(item));
        }
        return sOk;
    }
    result_t Remove(const vul::QueryFilter&) override { return errNotImplemented; }
    result_t Remove(const types::vector_t<std::uint64_t>&) override { return errNotImplemented; }
    result_t Restore(vul::BackupId, const types::string16_t&) override { return errNotImplemented; }
    // Atomic because the test sets it from its own thread while a server thread reads it.
    std::atomic<std::uint64_t> count{0};
};

// Made anew for each connection but serving the same shared doubles, so a test can look at the
// state of a double no matter which connection changed it.
class FakeSession final : public CountedObject<IServiceLocator> {
public:
    FakeSession(FakeInfo* info, FakeSubscriber* subscriber, FakeBackup* backup, std::atomic<int>* lookups)
        : m_info(info), m_subscriber(subscriber), m_backup(backup), m_lookups(lookups) {}
    result_t GetInterface(iid_t iid, std::uint32_t, void** out) override {
        // Counts refused look-ups too, which is how the tests tell an answer the client remembered
        // from one the service gave.
        ++*m_lookups;
        if (iid == vul::iidProductInfoProvider) return m_info->QueryInterface(iid, out);
        if (iid == vul::iidEventSubscriber) return m_subscriber->QueryInterface(iid, out);
        if (iid == vul::iidVultBackupManager) return m_backup->QueryInterface(iid, out);
        *out = nullptr;
        return errNotFound;
    }

private:
    objptr_t<FakeInfo> m_info;
    objptr_t<FakeSubscriber> m_subscriber;
    objptr_t<FakeBackup> m_backup;
    // Points into the Sessions object, which therefore has to outlive the sessions it creates.
    std::atomic<int>* m_lookups;
};

// Plays the service's part for the server: it is asked once for each new client and records who
// that client is. Attach takes over the reference each double is created with.
class Sessions final : public ISessionFactory {
public:
    Sessions() {
        info.Attach(new FakeInfo);
        subscriber.Attach(new FakeSubscriber);
        backup.Attach(new FakeBackup);
    }
    objptr_t<IServiceLocator> CreateSession(const PeerCredentials& peer) override {
        lastPeer = peer;
        // An empty session stands for a client the service does not want; the peer is recorded
        // before that decision.
        if (refuse) return nullptr;
        objptr_t<IServiceLocator> session;
        session.Attach(new FakeSession(info.get(), subscriber.get(), backup.get(), &lookups));
        return session;
    }
    objptr_t<FakeInfo> info;
    objptr_t<FakeSubscriber> subscriber;
    objptr_t<FakeBackup> backup;
    PeerCredentials lastPeer;
    std::atomic<bool> refuse{false};
    std::atomic<int> lookups{0};  // the sessions' GetInterface calls
};

// The client's end of a subscription. It stores the event ids in the order they arrive, so a test
// can check for lost, repeated and reordered events at once.
class Receiver final : public CountedObject<vul::IRemoteEventsReceiver> {
public:
    result_t OnMessageReceive(const vul::Event& event) override {
        std::vector<std::uint8_t> outs;
        // A call into the remoting from inside a callback could never get its answer.
        if (connection) nestedResult = connection->Call(vul::iidProductInfoProvider, 3, {}, outs);
        // Taken only after the nested call, so the lock is not held while the remoting is being
        // called.
        std::lock_guard<std::mutex> lock(mutex);
        ids.push_back(event.id);
        return sOk;
    }
    result_t GetReceiverName(types::string16_t& name) const override {
        name = types::string16_t(u"InProcess");
        return sOk;
    }
    std::shared_ptr<ClientConnection> connection;
    std::atomic<result_t> nestedResult{0};
    std::mutex mutex;
    std::vector<std::int64_t> ids;
};

// Gives each test a running server on a socket in a fresh folder, with client and server in the
// same process. The members are destroyed in reverse order: the server goes before the sessions it
// uses, and the folder last.
class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<Server>(sessions);
        ASSERT_EQ(server->Start(path), 0);
    }
    void TearDown() override {
        // The stored receivers are the server's proxies for clients, so they are released while
        // the server still exists. Only then is the server stopped, and the sessions follow with
        // the fixture.
        sessions.subscriber->receivers.clear();
        sessions.subscriber->kept.clear();
        server.reset();
    }
    // Takes the same way as a real client: factory, then remote connection, then locator. The
    // connection is handed out through the parameter because the caller has to close it. If it
    // could not be made, the failure is reported and the locator stays empty.
    objptr_t<IServiceLocator> Locator(objptr_t<IRemoteRpc>& rpc) {
        objptr_t<IConnectionFactory> factory;
        ClientOptions options;
        // Twenty seconds is far more than a local call needs; the limit makes a call that never
        // gets its answer fail instead of hanging the test run.
        options.callTimeoutMs = 20000;
        factory.Attach(new ConnectionFactory(options));
        ConnectionSettings settings;
        settings.address = types::string8_t(path.c_str());
        objptr_t<IServiceLocator> locator;
        EXPECT_EQ(factory->CreateRemoteRpc(utils::MakeAnyptr(settings), rpc.TypedRef()), 0);
        if (rpc) {
            EXPECT_EQ(rpc->GetServiceLocator(locator.TypedRef()), 0);
        }
        return locator;
    }

    TempDir dir;
    std::string path = dir.File("s.sock");
    Sessions sessions;
    std::unique_ptr<Server> server;
};

TEST_F(ConnectionTest, PeerCredentialsComeFromTheKernel) {
    objptr_t<IRemoteRpc> rpc;
    auto locator = Locator(rpc);
    objptr_t<vul::IProductInfoProvider> info;
    ASSERT_EQ(GetInterfaceFrom(locator.get(), info), 0);
    std::uint32_t role = 0;
    EXPECT_EQ(info->GetCurrentUserRole(role), 0);
    EXPECT_EQ(role, 5u);
    // Both ends live in this process, so the ids the server sees for its peer must be the test's
    // own.
    EXPECT_EQ(sessions.lastPeer.uid, ::getuid());
    EXPECT_EQ(sessions.lastPeer.pid, ::getpid());
    rpc->Close();
}

TEST_F(ConnectionTest, StaleLocatorAndProxyFailCleanlyAfterClose) {
    objptr_t<vul::IProductInfoProvider> info;
    objptr_t<IServiceLocator> locator;
    {
        objptr_t<IRemoteRpc> rpc;
        locator = Locator(rpc);
        ASSERT_EQ(GetInterfaceFrom(locator.get(), info), 0);
        // The locator and the proxy outlive both this call and the connection object, which goes
        // at the end of the block. They must then fail with an error and not reach for something
        // that is gone.
        rpc->Close();
        objptr_t<IServiceLocator> again;
        EXPECT_EQ(rpc->GetServiceLocator(again.TypedRef()), errConnectionLost);
        EXPECT_EQ(rpc->Close(), 0) << "closing twice is harmless";
    }
    std::uint32_t role = 9;
    EXPECT_EQ(info->GetCurrentUserRole(role), errConnectionLost);
    // The 9 from before the call is still there: a failed call does not write its out parameter.
    EXPECT_EQ(role, 9u);
    objptr_t<vul::IEventSubscriber> subscriber;
    EXPECT_EQ(GetInterfaceFrom(locator.get(), subscriber), errConnectionLost);
}

TEST_F(ConnectionTest, CallbacksRunInOrderAndMayNotCallBack) {
    objptr_t<IRemoteRpc> rpc;
    auto locator = Locator(rpc);
    objptr_t<vul::IEventSubscriber> subscriber;
    ASSERT_EQ(GetInterfaceFrom(locator.get(), subscriber), 0);
    objptr_t<Receiver> receiver;
    receiver.Attach(new Receiver);
    std::optional<types::string16_t> errorText;
    ASSERT_EQ(subscriber->Subscribe(receiver.get(), vul::EventFilter(), errorText), 0);
    EXPECT_EQ(sessions.subscriber->nameResult, 0);
    EXPECT_TRUE(sessions.subscriber->name == types::string16_t(u"InProcess"));

    // The service's proxy for the receiver, called from the service's side.
    objptr_t<vul::IRemoteEventsReceiver> proxy = sessions.subscriber->receivers.at(0);
    // The events are sent from a thread other than the one that subscribed, as a service would
    // send them.
    std::thread emitter([&] {
        for (int i = 0; i < 100; ++i) {
            vul::Event event;
            event.id = i;
            proxy->OnMessageReceive(event);
        }
    });
    emitter.join();
    // The events are posted before this call, so they are ahead of its reply on the connection.
    // When Unsubscribe returns, all 100 have been delivered, and the test needs no waiting loop.
    ASSERT_EQ(subscriber->Unsubscribe(receiver.get()), 0);
    {
        std::lock_guard<std::mutex> lock(receiver->mutex);
        ASSERT_EQ(receiver->ids.size(), 100u) << "everything posted arrives before Unsubscribe returns";
        for (int i = 0; i < 100; ++i) EXPECT_EQ(receiver->ids[i], i);
    }
    // Unsubscribed: the client holds the receiver no more.
    EXPECT_EQ(receiver->AddRef(), 2u);
    receiver->Release();

    // A receiver that calls back into the remoting from its callback is refused, not deadlocked.
    objptr_t<Receiver> nested;
    nested.Attach(new Receiver);
    std::shared_ptr<ClientConnection> connection;
    ClientOptions options;
    // Opened directly and not through the factory, because the receiver needs the connection
    // itself to make a call on it from inside its callback.
    ASSERT_EQ(ClientConnection::Open(path, options, connection), 0);
    void* raw = nullptr;
    ASSERT_EQ(CreateProxy(connection, vul::iidEventSubscriber, &raw), 0);
    objptr_t<vul::IEventSubscriber> direct;
    // CreateProxy hands over a reference through the raw pointer, and Attach takes it without
    // adding another.
    direct.Attach(static_cast<vul::IEventSubscriber*>(raw));
    nested->connection = connection;
    ASSERT_EQ(direct->Subscribe(nested.get(), vul::EventFilter(), errorText), 0);
    vul::Event event;
    sessions.subscriber->receivers.back()->OnMessageReceive(event);
    // Returns only after the event before it has been handled, so the result read next is already
    // set.
    ASSERT_EQ(direct->Unsubscribe(nested.get()), 0);
    // The callback runs on the thread that has to read the replies; waiting there for a reply
    // would block the very thread that delivers it, so the call is refused at once.
    EXPECT_EQ(nested->nestedResult.load(), errWrongThread);
    // Ends the receiver's share in the connection, so the receiver no longer keeps it alive.
    nested->connection.reset();
    connection->Close();
    rpc->Close();
}

// Callers read their own replies while they wait; the events that arrive in between still run on
// the reader thread, in order and before the reply that came after them, and an event that comes
// when no call is being made is still delivered.
TEST_F(ConnectionTest, CallsFromManyThreadsWhileEventsArrive) {
    objptr_t<IRemoteRpc> rpc;
    auto locator = Locator(rpc);
    objptr_t<vul::IProductInfoProvider> info;
    objptr_t<vul::IEventSubscriber> subscriber;
    ASSERT_EQ(GetInterfaceFrom(locator.get(), info), 0);
    ASSERT_EQ(GetInterfaceFrom(locator.get(), subscriber), 0);
    objptr_t<Receiver> receiver;
    receiver.Attach(new Receiver);
    std::optional<types::string16_t> errorText;
    ASSERT_EQ(subscriber->Subscribe(receiver.get(), vul::EventFilter(), errorText), 0);
    objptr_t<vul::IRemoteEventsReceiver> proxy;
    {
        std::lock_guard<std::mutex> lock(sessions.subscriber->mutex);
        proxy = sessions.subscriber->receivers.at(0);
    }

    // Four threads with 300 calls each make 1200 replies, mixed on one socket with 500 events.
    constexpr int kThreads = 4, kCallsEach = 300, kEvents = 500;
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < kThreads; ++t)
        callers.emplace_back([&] {
            for (int i = 0; i < kCallsEach; ++i) {
                std::uint32_t role = 0;
                // A role other than 5 with a successful result would mean that a caller got a
                // reply that was not its own or not complete.
                if (info->GetCurrentUserRole(role) != 0 || role != 5u) ++wrong;
            }
        });
    std::thread emitter([&] {
        for (int i = 0; i < kEvents; ++i) {
            vul::Event event;
            event.id = i;
            if (proxy->OnMessageReceive(event) != 0) ++wrong;
        }
    });
    for (auto& caller : callers) caller.join();
    emitter.join();
    EXPECT_EQ(wrong.load(), 0);

    // An event while nobody calls: the reader thread takes the socket back by itself.
    vul::Event late;
    // The events so far had ids 0 to 499, so this one is 500 and the check below can expect each
    // id to equal its position.
    late.id = kEvents;
    ASSERT_EQ(proxy->OnMessageReceive(late), 0);
    // Waits up to 1000 * 5 ms, about five seconds, and makes no call meanwhile, since a call would
    // read the socket and hide a reader thread that did not take it back. The lock lives in an
    // inner block, so the receiver can store the event while this thread sleeps.
    for (int i = 0; i < 1000; ++i) {
        {
            std::lock_guard<std::mutex> lock(receiver->mutex);
            if (receiver->ids.size() == kEvents + 1u) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Comes before the lock is taken: a callback still running needs that lock to finish, and
    // Unsubscribe waits for the events ahead of it.
    ASSERT_EQ(subscriber->Unsubscribe(receiver.get()), 0);
    std::lock_guard<std::mutex> lock(receiver->mutex);
    ASSERT_EQ(receiver->ids.size(), kEvents + 1u);
    for (int i = 0; i <= kEvents; ++i) EXPECT_EQ(receiver->ids[i], i);
    std::uint32_t role = 0;
    EXPECT_EQ(info->GetCurrentUserRole(role), 0);
    rpc->Close();
}

TEST_F(ConnectionTest, ServiceSideProxyFailsOnceTheClientIsGone) {
    objptr_t<vul::IRemoteEventsReceiver> kept;
    {
        objptr_t<IRemoteRpc> rpc;
        auto locator = Locator(rpc);
        objptr_t<vul::IEventSubscriber> subscriber;
        ASSERT_EQ(GetInterfaceFrom(locator.get(), subscriber), 0);
        objptr_t<Receiver> receiver;
        receiver.Attach(new Receiver);
        std::optional<types::string16_t> errorText;
        ASSERT_EQ(subscriber->Subscribe(receiver.get(), vul::EventFilter(), errorText), 0);
        {
            // The server's reader thread drops the receiver once the client is gone: read under the
            // double's lock, like it writes.
            std::lock_guard<std::mutex> lock(sessions.subscriber->mutex);
            kept = sessions.subscriber->receivers.at(0);
        }
        // Closes without unsubscribing, as a client that simply disappears would.
        rpc->Close();
    }
    // The server unsubscribes a vanished client by itself.
    for (int i = 0; i < 2000 && server->ConnectionCount() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Polls on its own for up to 20 seconds after the connection count has been waited for,
    // because the test does not assume that the connection and its subscriptions go in the same
    // moment.
    for (int i = 0; i < 2000; ++i) {
        {
            std::lock_guard<std::mutex> lock(sessions.subscriber->mutex);
            if (sessions.subscriber->receivers.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(sessions.subscriber->receivers.empty());
    vul::Event event;
    // The proxy is kept alive by the test's reference but has lost its connection; its calls must
    // report that and return.
    EXPECT_EQ(kept->OnMessageReceive(event), errConnectionLost);
    types::string16_t name;
    EXPECT_EQ(kept->GetReceiverName(name), errConnectionLost);
}

TEST_F(ConnectionTest, OversizedArgumentsFailWithoutBreakingTheConnection) {
    std::shared_ptr<ClientConnection> connection;
    ClientOptions options;
    // The limit is lowered on the client only. The 2048 bytes below exceed it, while the call
    // after them carries no arguments and has to pass.
    options.maxPayload = 1024;
    ASSERT_EQ(ClientConnection::Open(path, options, connection), 0);
    std::vector<std::uint8_t> outs;
    EXPECT_EQ(connection->Call(vul::iidProductInfoProvider, 3, std::vector<std::uint8_t>(2048), outs), errInvalidSize);
    EXPECT_TRUE(connection->IsOpen());
    EXPECT_EQ(connection->Call(vul::iidProductInfoProvider, 3, {}, outs), 0);
    connection->Close();
}

// A reply bigger than a frame crosses in several, each within the frame bound; one bigger than the
// service's bound on a whole reply is refused as such, and the connection goes on.
TEST_F(ConnectionTest, RepliesBiggerThanAFrameCrossInSeveral) {
    ServerOptions small;
    small.maxPayload = 64 * 1024;
    small.maxReply = 8u << 20;
    // A second server with tighter limits, on its own socket and hiding the fixture's in this
    // scope. It shares the sessions, so the same backup double sets the size of the answers.
    Server server(sessions, small);
    const std::string smallPath = dir.File("small.sock");
    ASSERT_EQ(server.Start(smallPath), 0);
    std::shared_ptr<ClientConnection> connection;
    ClientOptions options;
    // The client accepts no frame above the service's frame size, so a large reply can only arrive
    // if it was split.
    options.maxPayload = small.maxPayload;
    ASSERT_EQ(ClientConnection::Open(smallPath, options, connection), 0);
    void* raw = nullptr;
    ASSERT_EQ(CreateProxy(connection, vul::iidVultBackupManager, &raw), 0);
    objptr_t<vul::IVultBackupManager> backup;
    backup.Attach(static_cast<vul::IVultBackupManager*>(raw));

    struct Case {
        std::uint64_t objects;  // about 2 KB each
        result_t expected;
    };
    // With about 2000 bytes an item, 3000 items are some 6,000,000 bytes: more than 90 frames of
    // 65,536 bytes, yet below the 8,388,608 allowed for a whole reply. 5000 items are about
    // 10,000,000 and too many. The small query at the end shows that the connection still works
    // after the refusal.
    for (const Case& c : {Case{1, sOk}, Case{3000, sOk}, Case{5000, errInvalidSize}, Case{10, sOk}}) {
        sessions.backup->count = c.objects;
        vul::BackupItems items;
        EXPECT_EQ(backup->Query(vul::QueryFilter(), items), c.expected) << c.objects;
        // A refused reply leaves no partial list behind.
        EXPECT_EQ(items.size(), c.expected == sOk ? c.objects : 0u) << c.objects;
        if (!items.empty()) {
            EXPECT_EQ(items.back().id, c.objects);
        }
        EXPECT_TRUE(connection->IsOpen()) << c.objects;
    }
    // Lets the proxy go while the connection is still open.
    backup.reset();
    connection->Close();
}

// Only the interfaces of the remoting's table cross, whatever the session would hand out; one in
// the table that the session does not serve gets the session's answer.
TEST_F(ConnectionTest, OnlyTheTablesInterfacesCross) {
    objptr_t<IRemoteRpc> rpc;
    auto locator = Locator(rpc);
    // Starts as a pointer that is not null, so the checks below prove that a failed look-up clears
    // it.
    void* raw = reinterpret_cast<void*>(1);
    EXPECT_EQ(locator->GetInterface(0x12345678u, 0, &raw), errInterfaceNotSupported);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(locator->GetInterface(vul::iidAppInfoProvider, 0, &raw), errNotFound);
    EXPECT_EQ(raw, nullptr);

    std::shared_ptr<ClientConnection> connection;
    ClientOptions options;
    ASSERT_EQ(ClientConnection::Open(path, options, connection), 0);
    std::vector<std::uint8_t> outs;
    // From here the requests are written by hand and sent without a locator, so ids that should
    // not cross reach the service's side as a client of any kind might send them.
    Writer unknown;
    unknown.U32(0x12345678u);
    EXPECT_EQ(connection->Call(wire::kLocatorTarget, wire::kLocatorQueryInterface, unknown.Bytes(), outs),
              errInterfaceNotSupported);
    EXPECT_EQ(connection->Call(0x12345678u, 3, {}, outs), errInterfaceNotSupported);
    // The answer differs from the look-up above: asking for an interface the session lacks gives
    // the session's errNotFound, while calling it without asking gives errInterfaceNotSupported.
    EXPECT_EQ(connection->Call(vul::iidAppInfoProvider, 3, {}, outs), errInterfaceNotSupported);
    EXPECT_TRUE(connection->IsOpen());
    EXPECT_EQ(connection->Call(vul::iidProductInfoProvider, 3, {}, outs), 0);
    connection->Close();
    rpc->Close();
}

// The service is asked once per connection whether it serves an interface: a yes holds for every
// locator of that connection, a no is asked again, and a renewed connection asks afresh.
TEST_F(ConnectionTest, LookUpsAskTheServiceOncePerConnection) {
    objptr_t<IRemoteRpc> rpc;
    auto locator = Locator(rpc);
    objptr_t<vul::IProductInfoProvider> info;
    ASSERT_EQ(GetInterfaceFrom(locator.get(), info), 0);
    // Empties the pointer first, so a success below means that this look-up returned a proxy of
    // its own.
    info.reset();
    ASSERT_EQ(GetInterfaceFrom(locator.get(), info), 0);
    objptr_t<IServiceLocator> second;
    ASSERT_EQ(rpc->GetServiceLocator(second.TypedRef()), 0);
    info.reset();
    ASSERT_EQ(GetInterfaceFrom(second.get(), info), 0);
    std::uint32_t role = 0;
    EXPECT_EQ(info->GetCurrentUserRole(role), 0);
    EXPECT_EQ(role, 5u);
    // Three successful look-ups through two locators of one connection reached the service once.
    EXPECT_EQ(sessions.lookups.load(), 1);

    void* raw = nullptr;
    EXPECT_EQ(locator->GetInterface(vul::iidAppInfoProvider, 0, &raw), errNotFound);
    EXPECT_EQ(locator->GetInterface(vul::iidAppInfoProvider, 0, &raw), errNotFound);
    // One from before plus two refusals, each of which asked the service again, so an interface
    // that becomes available later can still be found.
    EXPECT_EQ(sessions.lookups.load(), 3);

    objptr_t<IRemoteRpc> renewed;
    auto again = Locator(renewed);
    info.reset();
    ASSERT_EQ(GetInterfaceFrom(again.get(), info), 0);
    EXPECT_EQ(sessions.lookups.load(), 4);

    // A known interface of a closed connection fails like any call on it.
    rpc->Close();
    // The service's yes is still known for this connection, but it must not produce a proxy once
    // the connection is closed.
    info.reset();
    EXPECT_EQ(GetInterfaceFrom(locator.get(), info), errConnectionLost);
    EXPECT_FALSE(info);
    renewed->Close();
}

// Calls that may wait for a callback's answer must not run on the connection's reader.
TEST(RemoteInterfaces, WhichCallsMayCallBack) {
    struct Case {
        iid_t iid;
        std::uint32_t operation;
        bool mayCallBack;
    };
    // Subscribe asks the receiver for its name and so waits for the client. An unknown interface
    // is treated as one that may call back, which is the careful choice: a call wrongly taken as
    // harmless could block the reader it depends on.
    const Case cases[] = {
        {wire::kLocatorTarget, wire::kLocatorQueryInterface, false},
        {vul::iidEventSubscriber, ops::kSubscribe, true},
        {vul::iidEventSubscriber, ops::kUnsubscribe, false},
        {vul::iidProductInfoProvider, ops::kGetCurrentUserRole, false},
        {vul::iidAppInfoProvider, 3, false},
        {0x12345678u, 3, true},
    };
    for (const Case& c : cases) EXPECT_EQ(StubMayCallBack(c.iid, c.operation), c.mayCallBack) << std::hex << c.iid;
    for (const RemoteInterface* row = RemoteInterfacesBegin(); row != RemoteInterfacesEnd(); ++row) {
        // Getting the same row back also shows that no earlier row has the same id.
        EXPECT_EQ(FindRemoteInterface(row->iid), row);
        void* proxy = nullptr;
        // Works without a connection, because making a proxy does not send anything; only its
        // calls would.
        ASSERT_EQ(row->makeProxy(nullptr, &proxy), 0);
        // The proxy answers the row's own id.
        void* same = nullptr;
        EXPECT_EQ(static_cast<IObject*>(proxy)->QueryInterface(row->iid, &same), 0) << std::hex << row->iid;
        // QueryInterface added a reference of its own, so the proxy takes two releases: one for
        // this pointer and one for the creation.
        static_cast<IObject*>(same)->Release();
        static_cast<IObject*>(proxy)->Release();
    }
}

TEST_F(ConnectionTest, RefusedSessionMeansNoConnection) {
    sessions.refuse = true;
    std::shared_ptr<ClientConnection> connection;
    ClientOptions options;
    options.callTimeoutMs = 5000;
    // Errors are negative. The test asks only for a failure, not for a particular code.
    EXPECT_LT(ClientConnection::Open(path, options, connection), 0);
}

// Goes through what may already lie at the path: a regular file, a dead socket and a live one. The
// last case is a name of over 200 characters, which cannot fit the 108 bytes that Linux has for a
// socket address's path.
TEST(ListenUnix, OnlyAStaleSocketIsReplaced) {
    TempDir dir;
    // A regular file is never removed.
    const std::string file = dir.File("file");
    std::ofstream(file) << "keep";
    UniqueFd fd;
    EXPECT_EQ(ListenUnix(file, 0600, fd), errAlreadyExists);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));

    // A socket nobody listens on any more is a leftover.
    const std::string stale = dir.File("stale.sock");
    {
        // Closing a listening socket does not remove its file, so the end of this block leaves
        // just what a crashed service would leave.
        UniqueFd leftover;
        ASSERT_EQ(ListenUnix(stale, 0600, leftover), 0);
    }
    ASSERT_TRUE(std::filesystem::is_socket(stale));
    // From here fd holds a live listener on the path, which the next attempt has to leave alone.
    ASSERT_EQ(ListenUnix(stale, 0600, fd), 0);

    // A live one belongs to somebody.
    UniqueFd second;
    EXPECT_EQ(ListenUnix(stale, 0600, second), errAlreadyExists);
    struct stat st;
    ASSERT_EQ(::stat(stale.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type; 0600 is the mode that was asked
    // for, and the refused attempt has not changed it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A path too long for the address is refused.
    EXPECT_EQ(ListenUnix(dir.File(std::string(200, 'x')), 0600, second), errInvalidArgument);
}

}  // namespace
}  // namespace oxa::remoting
