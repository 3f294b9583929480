/*
 * Tests the client against doubles of the locator, the connection and the factory that write their
 * calls into one shared log, so the order of calls across objects can be compared as a list of
 * strings. The fixture registers a recording tracer and the fake factory in a local locator; a
 * test queues connections in the factory, scripts result codes and then checks the log, the trace
 * lines and the reference counts. The test side owns the doubles, which is why a count of 0 can
 * still be read after the client has let go.
 */
#include "remote/remote_client_initializer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "oxa/exception.h"
#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/recording_tracer.h"
#include "oxa/testing/test_object.h"

namespace vul::remote {
namespace {

using oxa::testing::MapServiceLocator;
using oxa::testing::RecordingTracer;
using oxa::testing::TestObject;

// Two different failure codes, so a check shows that the scripted code came through unchanged and
// was not replaced by another one.
constexpr result_t kNoService = OXA_RESULT(0x80010116u);
constexpr result_t kNoLocator = OXA_RESULT(0x8000004Cu);

// Everything the doubles are asked, in order.
using Log = std::vector<std::string>;

// Stands for the service's remote locator. It logs only releases, not added references, and finds
// no interface, because the client merely holds it and hands it on.
class FakeLocator : public TestObject<oxa::IServiceLocator> {
public:
    FakeLocator(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    std::uint32_t Release() override {
        // Logged before the count drops, as in the connection below, so the log shows each release
        // at the moment it is asked for.
        m_log.push_back(m_name + ".Release");
        return TestObject<oxa::IServiceLocator>::Release();
    }
    result_t GetInterface(oxa::iid_t, std::uint32_t, void**) override { return oxa::errNotFound; }

private:
    Log& m_log;
    std::string m_name;
};

// A connection with a scripted answer to the locator request. Its own locator is a member, so both
// share one lifetime and tests can compare the address of the locator the client holds.
class FakeConnection : public TestObject<oxa::remoting::IRemoteRpc> {
public:
    FakeConnection(Log& log, std::string name) : m_log(log), m_name(std::move(name)), locator(log, m_name + ".locator") {}

    std::uint32_t Release() override {
        m_log.push_back(m_name + ".Release");
        return TestObject<oxa::remoting::IRemoteRpc>::Release();
    }
    result_t Reserved3() override { return oxa::errNotImplemented; }
    result_t GetServiceLocator(oxa::IServiceLocator** out) override {
        m_log.push_back(m_name + ".GetServiceLocator");
        // Counted before the scripted failure is looked at, so refused requests count too.
        ++locatorCalls;
        if (OXA_FAILED(locatorResult)) return locatorResult;
        // The caller gets a reference of its own; the matching release appears in the log under
        // the locator's name.
        locator.AddRef();
        *out = &locator;
        return oxa::sOk;
    }
    result_t Reserved5() override { return oxa::errNotImplemented; }
    result_t Reserved6() override { return oxa::errNotImplemented; }
    result_t Close() override {
        m_log.push_back(m_name + ".Close");
        ++closeCalls;
        return oxa::sOk;
    }

    result_t locatorResult = oxa::sOk;
    int locatorCalls = 0;
    int closeCalls = 0;

private:
    Log& m_log;
    std::string m_name;

public:
    // Declared after m_name on purpose: members are initialised in the order of declaration, and
    // the locator's name is built from m_name.
    FakeLocator locator;
};

// Hands out the queued connections in the order they were added and remembers what it was given,
// so tests can check the settings record after the call.
class FakeFactory : public TestObject<oxa::remoting::IConnectionFactory> {
public:
    explicit FakeFactory(Log& log) : m_log(log) {}

    result_t CreateRemoteRpc(const oxa::any_struct_t& settings, oxa::remoting::IRemoteRpc** out) override {
        m_log.push_back("Factory.CreateRemoteRpc");
        // Only the pointer is kept, to be compared with the client's own record; the address text
        // is copied out below.
        seenRecord = settings.get();
        seenSerid = settings.serid();
        seenAllocator = settings.allocator();
        if (settings.get()) {
            const auto& record = *static_cast<const oxa::remoting::ConnectionSettings*>(settings.get());
            seenAddress = record.address.std_string();
        }
        // Each call uses up one queued connection even when the scripted result is a failure. A
        // second call after a failed one therefore gets the second connection, not the first
        // again.
        FakeConnection* next = nullptr;
        if (nextConnection < connections.size()) next = connections[nextConnection++].get();
        // With writeOnFailure set, a connection is handed out along with a failure code, which the
        // client has to release.
        if (next && (OXA_SUCCEEDED(result) || writeOnFailure)) {
            next->AddRef();
            *out = next;
        }
        // The condition covers both operands of the "or". A scripted success with an empty queue
        // gives errUnexpected, so a missing AddConnection shows up as a failure and not as success
        // without a connection.
        return next || OXA_FAILED(result) ? result : oxa::errUnexpected;
    }

    FakeConnection& AddConnection(const std::string& name) {
        // Held by pointer so that the reference returned here stays valid when the vector grows
        // with the next connection.
        connections.push_back(std::make_unique<FakeConnection>(m_log, name));
        return *connections.back();
    }

    result_t result = oxa::sOk;
    bool writeOnFailure = false;
    const void* seenRecord = nullptr;
    oxa::types::serid_t seenSerid = 0;
    // Starts as a non-null marker, so the check for a null allocator can pass only if the factory
    // was really called.
    oxa::IAllocator* seenAllocator = reinterpret_cast<oxa::IAllocator*>(1);
    std::string seenAddress;
    std::vector<std::unique_ptr<FakeConnection>> connections;
    std::size_t nextConnection = 0;

private:
    Log& m_log;
};

// Common set-up for the tests. The log comes first among the members because the factory keeps a
// reference to it, and a client made in a test body is gone before any of them.
class RemoteClientInitializerTest : public ::testing::Test {
protected:
    RemoteClientInitializerTest() : factory(log) {
        locator.Register<oxa::ITracer>(&tracer);
        locator.Register<oxa::remoting::IConnectionFactory>(&factory);
    }

    // The texts of one trace level in the order they were written; the tests use 300 for errors
    // and 800 for information.
    std::vector<std::string> LinesAt(std::uint32_t level) {
        std::vector<std::string> out;
        for (const auto& line : tracer.Lines())
            if (line.level == level) out.push_back(line.text);
        return out;
    }

    static std::string FailedCheck(int line, const std::string& expression, result_t code, const std::string& message) {
        char hex[16];
        std::snprintf(hex, sizeof(hex), "0x%08x", static_cast<std::uint32_t>(code));
        return "remote/remote_client_initializer:" + std::to_string(line) + "(" + expression +
               "),(OXA_SUCCEEDED(_result)) failed: result = " + hex + " (" +
               std::string(oxa::result_code_message(code)) + ")" + message;
    }

    Log log;
    RecordingTracer tracer;
    FakeFactory factory;
    MapServiceLocator locator;
};

TEST_F(RemoteClientInitializerTest, ConstructionTakesTracerAndFactoryAndDoesNothingElse) {
    {
        OxaRemoteClientInitializer client(&locator);
        EXPECT_EQ(client.GetTracer(), &tracer);
        EXPECT_EQ(client.GetCachedRemoteServiceLocator(), nullptr);
        EXPECT_TRUE(tracer.Lines().empty());
        EXPECT_TRUE(log.empty());
        // Exactly one request for each service: construction neither retries nor looks anything up
        // twice.
        EXPECT_EQ(locator.GetInterfaceCalls(oxa::iidTracer), 1u);
        EXPECT_EQ(locator.GetInterfaceCalls(oxa::remoting::iidConnectionFactory), 1u);
        // The record starts all zero, padding included, with an empty address.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&client.Settings());
        for (std::size_t i = 0; i < 24; ++i) EXPECT_EQ(bytes[i], 0) << i;
        EXPECT_EQ(client.Settings().address.size(), 0u);
        EXPECT_EQ(factory.RefCount(), 2u);  // the locator's and the client's
    }
    // The client's reference is gone once the scope ends; the one left is the locator's.
    EXPECT_EQ(factory.RefCount(), 1u);
    EXPECT_TRUE(log.empty()) << "a client that never connected touches no connection";
    ASSERT_EQ(tracer.Lines().size(), 1u);
    EXPECT_EQ(tracer.Lines()[0].level, 800u);
    EXPECT_EQ(tracer.Lines()[0].text, "vul::remote::OxaRemoteClientInitializer::~OxaRemoteClientInitializer()");
}

TEST_F(RemoteClientInitializerTest, MissingServicesThrowWithTheirLines) {
    struct Case {
        oxa::iid_t missing;
        int line;
        const char* message;
    };
    // The line numbers are written out, not shared with the client's constants, so changing a
    // constant there fails here.
    const Case cases[] = {{oxa::iidTracer, 18, "Cannot get tracer"},
                          {oxa::remoting::iidConnectionFactory, 20, "Cannot create connection factory"}};
    for (const Case& c : cases) {
        // Only one service fails per pass. In the second pass the tracer has already been taken,
        // so the count checks below also cover giving it back.
        locator.FailInterface(c.missing, kNoLocator);
        try {
            OxaRemoteClientInitializer client(&locator);
            ADD_FAILURE() << "no exception for line " << c.line;
        } catch (const oxa::CheckResultFailedException& e) {
            EXPECT_STREQ(e.GetFile(), "remote/remote_client_initializer");
            EXPECT_EQ(e.GetLine(), c.line);
            EXPECT_EQ(e.GetCode(), kNoLocator);
            EXPECT_TRUE(e.GetMessage() == oxa::types::string16_t(std::u16string(c.message, c.message + std::strlen(c.message))));
        }
        // Nothing stays held.
        EXPECT_EQ(tracer.RefCount(), 1u) << c.line;
        EXPECT_EQ(factory.RefCount(), 1u) << c.line;
        // Restores the service, so the next pass fails only for its own.
        locator.FailInterface(c.missing, oxa::sOk);
    }
    // Not even the destructor's trace is there, since a constructor that throws leaves no object
    // to destroy.
    EXPECT_TRUE(tracer.Lines().empty());
}

TEST_F(RemoteClientInitializerTest, SettingsAreHandedByAddressWithTheirId) {
    FakeConnection& connection = factory.AddConnection("c1");
    {
        OxaRemoteClientInitializer client(&locator);
        ASSERT_EQ(client.Initialize(oxa::types::string8_t("/run/test/bl4control")), 0);
        // The same address, not merely equal content: the factory sees the client's own record and
        // no copy.
        EXPECT_EQ(factory.seenRecord, &client.Settings());
        EXPECT_EQ(factory.seenSerid, 0xbde88fdau);
        EXPECT_EQ(factory.seenAllocator, nullptr);
        EXPECT_EQ(factory.seenAddress, "/run/test/bl4control");
        const auto& s = client.Settings();
        // The fields are joined with "or", so the result is zero only if all five are.
        EXPECT_EQ(s.reserved0 | s.reserved4 | s.reserved8 | s.reserved12 | s.reserved16, 0u);
        EXPECT_EQ(client.GetCachedRemoteServiceLocator(), &connection.locator);
        const std::vector<std::string> info = LinesAt(800);
        ASSERT_EQ(info.size(), 2u);
        EXPECT_EQ(info[0], "result_t vul::remote::OxaRemoteClientInitializer::Initialize(const string8_t&)");
        EXPECT_EQ(info[1], "result_t vul::remote::OxaRemoteClientInitializer::Connect()");
        EXPECT_TRUE(LinesAt(300).empty());
        // Leaves only the calls of the destruction for the comparison after the scope.
        log.clear();
    }
    // Destruction closes once, before the release, and lets go of everything.
    const Log expected = {"c1.Close", "c1.locator.Release", "c1.Release"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(connection.closeCalls, 1);
    EXPECT_EQ(connection.RefCount(), 0u);
    EXPECT_EQ(connection.locator.RefCount(), 0u);
}

// Runs the failure twice, with the factory writing no connection and then writing one. Since a
// failed call still uses up its queue entry, stray is the connection meant for the current pass.
TEST_F(RemoteClientInitializerTest, FailingFactoryGivesItsCodeAndOneTrace) {
    for (bool writes : {false, true}) {
        Log().swap(log);
        tracer.Clear();
        factory.result = kNoService;
        factory.writeOnFailure = writes;
        FakeConnection& stray = factory.AddConnection("stray");
        OxaRemoteClientInitializer client(&locator);
        EXPECT_EQ(client.Initialize(oxa::types::string8_t("/nowhere")), kNoService);
        const std::vector<std::string> errors = LinesAt(300);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], FailedCheck(52,
                                         "m_factory->CreateRemoteRpc( "
                                         "utils::MakeAnyptr<oxa::remoting::ConnectionSettings>(m_settings), "
                                         "connection.Ref())",
                                         kNoService, "Cannot create remote rpc"));
        // Released but never closed: a failed creation does not count as a connection.
        EXPECT_EQ(stray.closeCalls, 0);
        EXPECT_EQ(stray.RefCount(), 0u) << "a connection written despite the failure is released";
        EXPECT_EQ(client.GetCachedRemoteServiceLocator(), nullptr);
        EXPECT_FALSE(client.GetRemoteServiceLocator());
    }
}

// The log is compared while the client is still alive, so the close and the release come from the
// failed Connect itself and not from the destructor. No locator release is listed, because the
// refused request handed none out.
TEST_F(RemoteClientInitializerTest, ConnectionWithoutLocatorIsClosedAndReleasedOnce) {
    FakeConnection& connection = factory.AddConnection("c1");
    connection.locatorResult = kNoLocator;
    OxaRemoteClientInitializer client(&locator);
    EXPECT_EQ(client.Initialize(oxa::types::string8_t("/s")), kNoLocator);
    const Log expected = {"Factory.CreateRemoteRpc", "c1.GetServiceLocator", "c1.Close", "c1.Release"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(connection.RefCount(), 0u);
    const std::vector<std::string> errors = LinesAt(300);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], FailedCheck(61, "connection->GetServiceLocator(remoteSl.Ref())", kNoLocator,
                                     "Cannot get remote service locator"));
    EXPECT_EQ(client.GetCachedRemoteServiceLocator(), nullptr);
}

TEST_F(RemoteClientInitializerTest, LocatorIsAskedAnewEveryTime) {
    OxaRemoteClientInitializer client(&locator);
    // Before any connection: nothing is called and nothing traced.
    EXPECT_FALSE(client.GetRemoteServiceLocator());
    EXPECT_TRUE(tracer.Lines().empty());
    EXPECT_TRUE(log.empty());

    FakeConnection& connection = factory.AddConnection("c1");
    ASSERT_EQ(client.Initialize(oxa::types::string8_t("/s")), 0);
    // Drops the lines of Initialize and Connect, so the later check for no trace concerns only the
    // getter.
    tracer.Clear();
    for (int i = 0; i < 3; ++i) {
        oxa::objptr_t<oxa::IServiceLocator> remote = client.GetRemoteServiceLocator();
        EXPECT_EQ(remote.get(), &connection.locator);
    }
    // One request from Connect and three from the loop, which shows that the getter does not
    // answer from the cached locator.
    EXPECT_EQ(connection.locatorCalls, 4);
    EXPECT_TRUE(tracer.Lines().empty()) << "no trace on entry";

    // From here the connection stays open but refuses its locator, which gives one error line and
    // an empty result.
    connection.locatorResult = kNoService;
    EXPECT_FALSE(client.GetRemoteServiceLocator());
    ASSERT_EQ(tracer.Lines().size(), 1u);
    EXPECT_EQ(tracer.Lines()[0].level, 300u);
    EXPECT_EQ(tracer.Lines()[0].text, "Cannot get remote service locator");
    // The cached locator is not touched.
    EXPECT_EQ(client.GetCachedRemoteServiceLocator(), &connection.locator);
}

TEST_F(RemoteClientInitializerTest, SecondConnectReplacesTheFirstAfterTheNewOneIsInPlace) {
    FakeConnection& first = factory.AddConnection("c1");
    FakeConnection& second = factory.AddConnection("c2");
    OxaRemoteClientInitializer client(&locator);
    ASSERT_EQ(client.Initialize(oxa::types::string8_t("/s")), 0);
    log.clear();
    ASSERT_EQ(client.Connect(), 0);
    // The new connection has answered with its locator before anything of the old one is touched.
    // The old locator then goes first, and the old connection is closed before its release.
    const Log expected = {"Factory.CreateRemoteRpc", "c2.GetServiceLocator", "c1.locator.Release", "c1.Close",
                          "c1.Release"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(first.RefCount(), 0u);
    EXPECT_EQ(first.locator.RefCount(), 0u);
    EXPECT_EQ(client.GetCachedRemoteServiceLocator(), &second.locator);

    // A failed Connect while connected keeps what is in use.
    factory.result = kNoService;
    // The queue is empty now, but the scripted failure takes precedence and comes back as it is.
    EXPECT_EQ(client.Connect(), kNoService);
    EXPECT_EQ(client.GetCachedRemoteServiceLocator(), &second.locator);
    EXPECT_EQ(second.closeCalls, 0);
}

// The empty log shows that construction does not reach the factory; the later Connect, called
// without Initialize, then hands over the stored address.
TEST_F(RemoteClientInitializerTest, SecondConstructorKeepsTheAddressWithoutConnecting) {
    factory.AddConnection("c1");
    OxaRemoteClientInitializer client(&locator, oxa::types::string8_t("/kept"));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(client.Settings().address.std_string(), "/kept");
    ASSERT_EQ(client.Connect(), 0);
    EXPECT_EQ(factory.seenAddress, "/kept");
}

}  // namespace
}  // namespace vul::remote
