// Bad bytes in either direction, clients that vanish, and the remote client over the real service.
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include <gtest/gtest.h>

#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/recording_tracer.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/connection_factory.h"
#include "platform/remoting/interface_stubs.h"
#include "platform/remoting/remote_interfaces.h"
#include "platform/remoting/unix_socket.h"
#include "platform/remoting/wire.h"
#include "platform/service/tests/service_harness.h"
#include "remote/remote_client_initializer.h"

namespace mivo::standin::testing {
namespace {

using namespace oxa::remoting;

class RobustnessTest : public ::testing::Test {
protected:
    TempDir dir;
};

// Whatever a client sends, the service survives it and goes on serving others.
TEST_F(RobustnessTest, ServiceSurvivesBadFramesFromAClient) {
    ServiceProcess service(dir);
    Writer filter;
    filter.U32(1);
    filter.EventFilter(vul::EventFilter());
    std::vector<std::uint8_t> truncatedCall = Frame(wire::FrameKind::Call, vul::iidEventSubscriber, 3, 1, filter.Bytes());
    truncatedCall.resize(truncatedCall.size() - 3);
    std::vector<std::uint8_t> oversized = Frame(wire::FrameKind::Call, 0, 3, 1, {});
    oversized[3] = 0x7f;  // announces 2 GiB
    std::vector<std::uint8_t> badArgs = Frame(wire::FrameKind::Call, vul::iidEventSubscriber, 3, 1, {1, 2, 3});
    std::vector<std::uint8_t> garbage(200);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    struct Case {
        const char* name;
        bool greet;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"garbage before hello", false, garbage},
        {"call before hello", false, Frame(wire::FrameKind::Call, 0, 3, 1, {0, 0, 0, 0})},
        {"wrong version", false, Hello(99)},
        {"garbage after hello", true, garbage},
        {"oversized frame", true, oversized},
        {"truncated frame, then gone", true, truncatedCall},
        {"arguments that do not decode", true, badArgs},
        {"reply sent to the service", true, Frame(wire::FrameKind::Reply, 0, 0, 1, {0, 0, 0, 0})},
        {"callback reply nobody asked for", true, Frame(wire::FrameKind::CallbackReply, 1, 4, 77, {0, 0, 0, 0})},
        {"unknown interface", true, Frame(wire::FrameKind::Call, 0x12345678, 3, 1, {})},
    };
    for (const Case& c : cases) {
        {
            RawClient raw(service.Socket());
            if (c.greet) raw.Send(Hello());
            raw.Send(c.bytes);
            raw.Drain(300);
        }
        // Another client is served as ever.
        Client client(service.Socket());
        std::uint32_t role = 0;
        EXPECT_EQ(client.Role(role), 0) << c.name;
    }
    EXPECT_TRUE(service.WaitStatus([](const Json::Value& s) { return s["connections"].asInt() == 0; }));
}

TEST_F(RobustnessTest, ClientVanishingInTheMiddleOfACallOrWhileSubscribed) {
    ServiceProcess service(dir);
    // Subscribed, then gone without a word.
    {
        RawClient raw(service.Socket());
        raw.Send(Hello());
        Writer args;
        args.U32(7);
        args.EventFilter(vul::EventFilter());
        raw.Send(Frame(wire::FrameKind::Call, vul::iidEventSubscriber, 3, 1, args.Bytes()));
        // The service asks the receiver's name back; the raw client answers like a real one.
        FrameReader reader;
        oxa::remoting::Frame frame;
        bool answered = false;
        std::uint8_t buffer[4096];
        while (!answered && WaitReadable(raw.fd.Get(), DeadlineAfter(10000)) > 0) {
            const ssize_t n = ::recv(raw.fd.Get(), buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            reader.Feed(buffer, static_cast<std::size_t>(n));
            while (reader.Next(frame) == FrameReader::Status::Frame) {
                if (frame.header.kind != wire::FrameKind::Callback) continue;
                Writer name;
                name.I32(0);
                name.String16(oxa::types::string16_t(u"Raw"));
                raw.Send(Frame(wire::FrameKind::CallbackReply, frame.header.target, frame.header.operation,
                               frame.header.requestId, name.Bytes()));
                answered = true;
            }
        }
        ASSERT_TRUE(answered);
        ASSERT_TRUE(service.WaitStatus([](const Json::Value& s) { return s["subscriptions"].size() == 1; }));
    }
    EXPECT_TRUE(service.WaitStatus([](const Json::Value& s) { return s["subscriptions"].size() == 0; }));
    // Events for it are dropped quietly.
    Json::Value emitRequest(Json::objectValue);
    emitRequest["cmd"] = "emit";
    emitRequest["event"] = EventJson(1, 1);
    EXPECT_EQ(service.Control(emitRequest)["delivered"].asUInt(), 0u);

    // In the middle of a call the service is not answering.
    ASSERT_TRUE(service.Control("hang")["ok"].asBool());
    {
        RawClient raw(service.Socket());
        raw.Send(Hello());
        raw.Send(Frame(wire::FrameKind::Call, vul::iidProductInfoProvider, 3, 1, {}));
        raw.Drain(100);
    }
    ASSERT_TRUE(service.Control("resume")["ok"].asBool());
    Client client(service.Socket());
    std::uint32_t role = 0;
    EXPECT_EQ(client.Role(role), 0);
}

// A client may not grow the service without bound: one that floods calls the service cannot
// answer, or stops reading its events, is dropped.
TEST_F(RobustnessTest, ClientsThatFloodOrStopReadingAreDropped) {
    ServiceProcess service(dir);
    ASSERT_TRUE(service.Control("hang")["ok"].asBool());
    {
        RawClient raw(service.Socket());
        raw.Send(Hello());
        std::vector<std::uint8_t> calls;
        for (std::uint64_t id = 1; id <= 1100; ++id) {
            const auto frame = Frame(wire::FrameKind::Call, vul::iidProductInfoProvider, 3, id, {});
            calls.insert(calls.end(), frame.begin(), frame.end());
        }
        raw.Send(calls);
        EXPECT_TRUE(service.WaitStatus([](const Json::Value& s) { return s["connections"].asInt() == 0; }));
    }
    ASSERT_TRUE(service.Control("resume")["ok"].asBool());

    RawClient silent(service.Socket());
    silent.Send(Hello());
    Writer args;
    args.U32(1);
    args.EventFilter(vul::EventFilter());
    silent.Send(Frame(wire::FrameKind::Call, vul::iidEventSubscriber, 3, 1, args.Bytes()));
    // Answers the name question, then reads nothing more.
    FrameReader reader;
    oxa::remoting::Frame frame;
    std::uint8_t buffer[256];
    bool answered = false;
    while (!answered && WaitReadable(silent.fd.Get(), DeadlineAfter(10000)) > 0) {
        const ssize_t n = ::recv(silent.fd.Get(), buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        reader.Feed(buffer, static_cast<std::size_t>(n));
        while (reader.Next(frame) == FrameReader::Status::Frame) {
            if (frame.header.kind != wire::FrameKind::Callback) continue;
            Writer name;
            name.I32(0);
            name.String16(oxa::types::string16_t(u"Silent"));
            silent.Send(Frame(wire::FrameKind::CallbackReply, frame.header.target, frame.header.operation,
                              frame.header.requestId, name.Bytes()));
            answered = true;
        }
    }
    ASSERT_TRUE(answered);
    ASSERT_TRUE(service.WaitStatus([](const Json::Value& s) { return s["subscriptions"].size() == 1; }));
    Json::Value flood(Json::objectValue);
    flood["cmd"] = "emit";
    flood["event"] = EventJson(1, 1);
    flood["count"] = 100000;
    const Json::Value answer = service.Control(flood);
    ASSERT_TRUE(answer["ok"].asBool());
    EXPECT_LT(answer["delivered"].asUInt(), 100000u);
    EXPECT_TRUE(service.WaitStatus([](const Json::Value& s) { return s["subscriptions"].size() == 0; }));
    // Others are served as ever.
    Client client(service.Socket());
    std::uint32_t role = 0;
    EXPECT_EQ(client.Role(role), 0);
}

// A fake service that answers the hello and then whatever the case says, in pieces a pause apart
// when it says so.
class FakeService {
public:
    FakeService(const std::string& path, std::vector<std::uint8_t> hello, std::vector<std::uint8_t> afterCall)
        : FakeService(path, std::move(hello), std::vector<std::vector<std::uint8_t>>{std::move(afterCall)}, 0) {}
    FakeService(const std::string& path, std::vector<std::uint8_t> hello, std::vector<std::vector<std::uint8_t>> pieces,
                int pauseMs)
        : m_hello(std::move(hello)), m_pieces(std::move(pieces)), m_pauseMs(pauseMs) {
        EXPECT_EQ(ListenUnix(path, 0600, m_listener), 0);
        m_thread = std::thread([this] { Run(); });
    }
    ~FakeService() {
        ::shutdown(m_listener.Get(), SHUT_RDWR);
        m_thread.join();
    }

private:
    void Run() {
        if (WaitReadable(m_listener.Get(), DeadlineAfter(10000)) <= 0) return;
        UniqueFd client(::accept(m_listener.Get(), nullptr, nullptr));
        if (!client) return;
        std::uint8_t buffer[4096];
        if (WaitReadable(client.Get(), DeadlineAfter(10000)) <= 0 || ::recv(client.Get(), buffer, sizeof(buffer), 0) <= 0)
            return;
        WriteAll(client.Get(), m_hello.data(), m_hello.size(), DeadlineAfter(5000));
        // The first call, then the answer of the case.
        if (WaitReadable(client.Get(), DeadlineAfter(10000)) <= 0 || ::recv(client.Get(), buffer, sizeof(buffer), 0) <= 0)
            return;
        for (std::size_t i = 0; i < m_pieces.size(); ++i) {
            if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_pauseMs));
            WriteAll(client.Get(), m_pieces[i].data(), m_pieces[i].size(), DeadlineAfter(5000));
        }
        // Keeps the connection open until the client goes.
        while (WaitReadable(client.Get(), DeadlineAfter(10000)) > 0 && ::recv(client.Get(), buffer, sizeof(buffer), 0) > 0) {
        }
    }

    UniqueFd m_listener;
    std::vector<std::uint8_t> m_hello;
    std::vector<std::vector<std::uint8_t>> m_pieces;
    int m_pauseMs = 0;
    std::thread m_thread;
};

std::vector<std::uint8_t> ServiceHello(std::uint32_t magic, std::uint32_t version, result_t accepted) {
    Writer w;
    w.U32(magic);
    w.U32(version);
    w.I32(accepted);
    return Frame(wire::FrameKind::Hello, 0, 0, 0, w.Bytes());
}

TEST_F(RobustnessTest, ClientRefusesABadHandshake) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> hello;
        result_t expected;
    };
    std::vector<std::uint8_t> garbage(64, 0xAB);
    const std::vector<Case> cases = {
        {"wrong magic", ServiceHello(0x12345678, wire::kVersion, 0), oxa::errInvalidSignature},
        {"other version", ServiceHello(wire::kMagic, wire::kVersion + 1, 0), oxa::errInvalidVersion},
        {"the version before replies in several frames", ServiceHello(wire::kMagic, 1, 0), oxa::errInvalidVersion},
        {"refused", ServiceHello(wire::kMagic, wire::kVersion, oxa::errInvalidVersion), oxa::errInvalidVersion},
        {"garbage", garbage, errBadData},
        {"a reply instead", Frame(wire::FrameKind::Reply, 0, 0, 0, {0, 0, 0, 0}), errBadData},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("fake.sock");
        FakeService fake(path, c.hello, {});
        std::shared_ptr<ClientConnection> connection;
        ClientOptions options;
        options.callTimeoutMs = 5000;
        EXPECT_EQ(ClientConnection::Open(path, options, connection), c.expected) << c.name;
        EXPECT_FALSE(connection) << c.name;
    }
}

TEST_F(RobustnessTest, BadRepliesFailTheCallAndCloseTheConnection) {
    Writer role;
    role.I32(0);
    role.U32(2);
    std::vector<std::uint8_t> truncated = Frame(wire::FrameKind::Reply, 0, 0, 1, role.Bytes());
    truncated.resize(truncated.size() - 2);
    std::vector<std::uint8_t> oversized = Frame(wire::FrameKind::Reply, 0, 0, 1, role.Bytes());
    oversized[3] = 0x40;
    Writer extra;
    extra.I32(0);
    extra.U32(2);
    extra.U32(99);
    Writer garbageEvent;
    garbageEvent.U8(1);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> after;
        result_t expected;
    };
    // The role call is the first call of the connection (request id 1).
    const std::vector<Case> cases = {
        {"garbage", std::vector<std::uint8_t>(100, 0xEE), errConnectionLost},
        {"oversized", oversized, errConnectionLost},
        {"truncated, then silence", truncated, errCallTimeout},
        {"outs that do not decode", Frame(wire::FrameKind::Reply, 0, 0, 1, {0, 0, 0, 0, 1}), errBadData},
        {"outs with bytes left over", Frame(wire::FrameKind::Reply, 0, 0, 1, extra.Bytes()), errBadData},
        {"reply to a call never made", Frame(wire::FrameKind::Reply, 0, 0, 999, role.Bytes()), errConnectionLost},
        {"callback that does not decode", Frame(wire::FrameKind::Callback, 1, 3, 0, garbageEvent.Bytes()), errConnectionLost},
        {"a call from the service", Frame(wire::FrameKind::Call, 0, 3, 5, {}), errConnectionLost},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("fake.sock");
        FakeService fake(path, ServiceHello(wire::kMagic, wire::kVersion, 0), c.after);
        std::shared_ptr<ClientConnection> connection;
        ClientOptions options;
        options.callTimeoutMs = 500;
        ASSERT_EQ(ClientConnection::Open(path, options, connection), 0) << c.name;
        void* raw = nullptr;
        ASSERT_EQ(CreateProxy(connection, vul::iidProductInfoProvider, &raw), 0);
        oxa::objptr_t<vul::IProductInfoProvider> provider;
        provider.Attach(static_cast<vul::IProductInfoProvider*>(raw));
        // The fake answers the call with the case's bytes.
        std::uint32_t value = 123;
        const result_t result = provider->GetCurrentUserRole(value);
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_EQ(value, 123u) << c.name;
        EXPECT_FALSE(connection->IsOpen()) << c.name;
        connection->Close();
    }
}

std::vector<std::uint8_t> ReplyFrame(std::uint64_t id, bool more, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> bytes = Frame(wire::FrameKind::Reply, 0, 0, id, payload);
    if (more) bytes[5] = wire::kFlagMore;
    return bytes;
}

// A reply may come in several frames: the call waits while they keep coming, however long the whole
// takes, fails once they stop, and refuses a reply bigger than its bound without losing the
// connection.
TEST_F(RobustnessTest, RepliesInSeveralFrames) {
    // The role reply (result 0, role 2) cut into three frames 200 ms apart, under a 500 ms deadline.
    const std::vector<std::vector<std::uint8_t>> trickle = {ReplyFrame(1, true, {0, 0}), ReplyFrame(1, true, {0, 0, 2}),
                                                            ReplyFrame(1, true, {0}), ReplyFrame(1, true, {}),
                                                            ReplyFrame(1, false, {0, 0})};
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint8_t>> pieces;
        std::uint64_t maxReply;
        result_t expected;
        std::uint32_t role;
        bool open;
    };
    const std::vector<Case> cases = {
        {"frames that keep coming", trickle, wire::kDefaultMaxReply, 0, 2, true},
        {"the last frame never comes",
         {ReplyFrame(1, true, {0, 0}), ReplyFrame(1, true, {0, 0, 2})},
         wire::kDefaultMaxReply,
         errCallTimeout,
         123,
         false},
        {"more than the client takes", trickle, 6, oxa::errInvalidSize, 123, true},
        {"a callback that says more follows",
         {[] {
             std::vector<std::uint8_t> bytes = Frame(wire::FrameKind::Callback, 1, 3, 0, {});
             bytes[5] = wire::kFlagMore;
             return bytes;
         }()},
         wire::kDefaultMaxReply,
         errConnectionLost,
         123,
         false},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("fake.sock");
        FakeService fake(path, ServiceHello(wire::kMagic, wire::kVersion, 0), c.pieces, 200);
        std::shared_ptr<ClientConnection> connection;
        ClientOptions options;
        options.callTimeoutMs = 500;
        options.maxReply = c.maxReply;
        ASSERT_EQ(ClientConnection::Open(path, options, connection), 0) << c.name;
        void* raw = nullptr;
        ASSERT_EQ(CreateProxy(connection, vul::iidProductInfoProvider, &raw), 0);
        oxa::objptr_t<vul::IProductInfoProvider> provider;
        provider.Attach(static_cast<vul::IProductInfoProvider*>(raw));
        std::uint32_t role = 123;
        EXPECT_EQ(provider->GetCurrentUserRole(role), c.expected) << c.name;
        EXPECT_EQ(role, c.role) << c.name;
        EXPECT_EQ(connection->IsOpen(), c.open) << c.name;
        connection->Close();
    }
}

// The program's remote client over the remoting's factory and the real service.
TEST_F(RobustnessTest, RemoteClientInitializerOverTheRealService) {
    ServiceProcess service(dir);
    oxa::testing::RecordingTracer tracer;
    oxa::testing::MapServiceLocator local;
    oxa::objptr_t<oxa::remoting::IConnectionFactory> factory;
    ClientOptions options;
    options.callTimeoutMs = 20000;
    factory.Attach(new ConnectionFactory(options));
    local.Register<oxa::ITracer>(&tracer);
    local.Register<oxa::remoting::IConnectionFactory>(factory.get());
    {
        vul::remote::OxaRemoteClientInitializer client(&local);
        ASSERT_EQ(client.Initialize(oxa::types::string8_t(service.Socket().c_str())), 0);
        oxa::objptr_t<oxa::IServiceLocator> remote = client.GetRemoteServiceLocator();
        ASSERT_TRUE(remote);
        oxa::objptr_t<vul::IProductInfoProvider> provider;
        ASSERT_EQ(oxa::GetInterfaceFrom(remote.get(), provider), 0);
        std::uint32_t role = 0;
        EXPECT_EQ(provider->GetCurrentUserRole(role), 0);
        // An interface the service does not serve.
        oxa::objptr_t<oxa::IObject> nothing;
        EXPECT_LT(remote->GetInterface(0x12345678u, 0, nothing.Ref()), 0);

        service.Kill();
        oxa::objptr_t<oxa::IServiceLocator> lost;
        for (int i = 0; i < 2000 && (lost = client.GetRemoteServiceLocator()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(lost);
        EXPECT_EQ(provider->GetCurrentUserRole(role), errConnectionLost) << "a stale proxy fails cleanly";
    }
    // Nobody connects any more: a new client fails to initialize.
    vul::remote::OxaRemoteClientInitializer again(&local);
    EXPECT_LT(again.Initialize(oxa::types::string8_t(service.Socket().c_str())), 0);
}

}  // namespace
}  // namespace mivo::standin::testing
