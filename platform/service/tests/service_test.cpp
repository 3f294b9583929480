// The stand-in service as a real process, reached through the remoting's own client.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/remoting/client_connection.h"
#include "platform/service/tests/service_harness.h"
#include "vul_utils/event_filter.h"

namespace mivo::standin::testing {
namespace {

using oxa::remoting::errCallTimeout;
using oxa::remoting::errConnectionLost;

Json::Value Command(const std::string& cmd) {
    Json::Value request(Json::objectValue);
    request["cmd"] = cmd;
    return request;
}

// With a count above 1 the service numbers the events upward from id: id 1000 and count 500 give
// 1000 to 1499.
Json::Value Emit(std::int64_t id, int type, unsigned count = 1) {
    Json::Value request = Command("emit");
    request["event"] = EventJson(id, type);
    request["count"] = count;
    return request;
}

class ServiceTest : public ::testing::Test {
protected:
    // Each test has a folder of its own. The service is a local of the test body, so it ends
    // before the folder is removed.
    TempDir dir;
};

TEST_F(ServiceTest, ConnectsAndAnswersTheRoleTheWorldSets) {
    ServiceProcess service(dir, {"--journal", dir.File("journal.jsonl")});
    ASSERT_TRUE(service.Running());
    Client client(service.Socket());
    ASSERT_EQ(client.connectResult, 0);

    Json::Value setRole = Command("set-role");
    setRole["role"] = 6;
    ASSERT_TRUE(service.Control(setRole)["ok"].asBool());
    std::uint32_t role = 0;
    ASSERT_EQ(client.Role(role), 0);
    EXPECT_EQ(role, 6u);

    // A role for another uid does not touch ours.
    setRole["role"] = 4;
    // One above our own uid is sure to be a different user.
    setRole["uid"] = ::getuid() + 1;
    ASSERT_TRUE(service.Control(setRole)["ok"].asBool());
    ASSERT_EQ(client.Role(role), 0);
    EXPECT_EQ(role, 6u);

    // The journal names the peer by the uid the kernel gave, with the decoded answer.
    const Json::Value journal = service.Control("journal")["journal"];
    // Two, because the client asked for its role twice; the control commands leave no entry.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0]["call"].asString(), "IProductInfoProvider.GetCurrentUserRole");
    // The client lives in the test process, so the service must report this process's own uid and
    // pid.
    EXPECT_EQ(journal[0]["uid"].asUInt(), ::getuid());
    EXPECT_EQ(journal[0]["pid"].asInt(), ::getpid());
    EXPECT_EQ(journal[0]["outs"]["role"].asUInt(), 6u);
    EXPECT_EQ(journal[0]["result"].asString(), "0x00000000");

    // The same lines went to the journal file.
    std::ifstream file(dir.File("journal.jsonl"));
    std::string line;
    int lines = 0;
    while (std::getline(file, line)) ++lines;
    // The file holds one line for each journaled call, the same two as above.
    EXPECT_EQ(lines, 2);

    // Reset goes back to the world file's state (here: none, so the group rule).
    ASSERT_TRUE(service.Control("reset")["ok"].asBool());
    EXPECT_EQ(service.Control("journal")["journal"].size(), 0u);
    // The member is missing altogether rather than 0, because 0 would be a role of its own.
    EXPECT_FALSE(service.Control("status")["world"].isMember("role"));
}

TEST_F(ServiceTest, WorldFileSetsTheStartingRole) {
    WriteFile(dir.File("world.json"), "{\"role\": 4}");
    ServiceProcess service(dir, {"--world", dir.File("world.json")});
    Client client(service.Socket());
    std::uint32_t role = 0;
    ASSERT_EQ(client.Role(role), 0);
    EXPECT_EQ(role, 4u);
}

TEST_F(ServiceTest, EndsCleanlyOnSignalsAndRemovesItsSockets) {
    // Both rounds use the same socket path, so the second start also depends on what the first
    // service left behind.
    for (int number : {SIGTERM, SIGINT}) {
        ServiceProcess service(dir);
        // An open connection must not keep the service from ending.
        Client client(service.Socket());
        ASSERT_EQ(client.connectResult, 0);
        const int status = service.Signal(number);
        // WIFEXITED tells an orderly exit from death by the signal itself: the service has to
        // catch the signal and return 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_NE(::access(service.Socket().c_str(), F_OK), 0);
        EXPECT_NE(::access((service.Socket() + ".ctl").c_str(), F_OK), 0);
    }
}

TEST_F(ServiceTest, LeavesAFileThatIsNotASocketAlone) {
    WriteFile(dir.File("service.sock"), "not a socket");
    const std::string command =
        std::string(MIVO_STANDIN_SERVICE_EXE) + " --socket " + dir.File("service.sock") + " 2>/dev/null";
    // std::system waits for the command to end, so the service must give up by itself. The result
    // is a wait status and has to be unpacked before it is compared with 1.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    std::ifstream in(dir.File("service.sock"));
    std::string text;
    std::getline(in, text);
    // The text is compared as well, since a file that was removed and made again would still
    // exist.
    EXPECT_EQ(text, "not a socket");
}

TEST_F(ServiceTest, BadWorldFileStopsTheStart) {
    // A role has to be a number; the string makes the world file invalid though it is well-formed
    // JSON.
    WriteFile(dir.File("world.json"), "{\"role\": \"admin\"}");
    const std::string command = std::string(MIVO_STANDIN_SERVICE_EXE) + " --socket " + dir.File("s.sock") +
                                " --world " + dir.File("world.json") + " 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

TEST_F(ServiceTest, EventsArriveInOrderThroughTheFilter) {
    ServiceProcess service(dir);
    Client client(service.Socket());
    auto subscriber = client.Subscriber();
    ASSERT_TRUE(subscriber);
    oxa::objptr_t<RecordingReceiver> receiver;
    receiver.Attach(new RecordingReceiver(u"TaskModel"));

    vul::EventFilter filter;
    filter.AddEventType(vul::types::EventName::TaskStateChanged);
    filter.AddEventType(vul::types::EventName::UpdateProgressChanged);
    std::optional<oxa::types::string16_t> errorText;
    ASSERT_EQ(subscriber->Subscribe(receiver.get(), filter, errorText), 0);
    EXPECT_FALSE(errorText.has_value());
    // The service asks the receiver for its name once, during Subscribe.
    EXPECT_EQ(receiver->NameRequests(), 1);

    // The service saw the receiver's own name and the filter as sent.
    const Json::Value subs = service.Control("status")["subscriptions"];
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0]["name"].asString(), "TaskModel");
    EXPECT_EQ(subs[0]["filter"]["eventTypes"].size(), 2u);
    EXPECT_EQ(subs[0]["filter"]["excludedEventTypes"].size(), 5u);

    // Wanted: 1 and 42 (moved out of the excluded list); everything else is filtered out.
    const int types[] = {1, 6, 42, 14, 1, 47, 42, 1};
    std::vector<std::int64_t> expected;
    // The events wanted are those at positions 0, 2, 4, 6 and 7, so the expected ids begin with
    // 100, 102, 104, 106 and 107.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(service.Control(Emit(100 + i, types[i]))["ok"].asBool());
        if (types[i] == 1 || types[i] == 42) expected.push_back(100 + i);
    }
    // A burst of 500 more, one command.
    ASSERT_EQ(service.Control(Emit(1000, 1, 500))["delivered"].asUInt(), 500u);
    // Together with the five from before, the receiver must see 505 events.
    for (int i = 0; i < 500; ++i) expected.push_back(1000 + i);

    ASSERT_TRUE(receiver->WaitForEvents(expected.size()));
    // Unsubscribing before the list is read keeps it from changing during the comparison.
    ASSERT_EQ(subscriber->Unsubscribe(receiver.get()), 0);
    const auto events = receiver->Events();
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].id, expected[i]) << i;
    EXPECT_EQ(service.Control("status")["subscriptions"].size(), 0u);
    const Json::Value journal = service.Control("journal")["journal"];
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0]["call"].asString(), "IEventSubscriber.Subscribe");
    EXPECT_EQ(journal[0]["args"]["receiver"].asString(), "TaskModel");
    EXPECT_EQ(journal[1]["call"].asString(), "IEventSubscriber.Unsubscribe");
    EXPECT_EQ(journal[1]["args"]["receiver"].asString(), "TaskModel");
}

TEST_F(ServiceTest, FieldConditionsSelectEvents) {
    ServiceProcess service(dir);
    Client client(service.Socket());
    auto subscriber = client.Subscriber();
    oxa::objptr_t<RecordingReceiver> receiver;
    receiver.Attach(new RecordingReceiver(u"Fields"));
    vul::EventFilter filter;
    // Only an event whose field 3 holds the unsigned value 7 may pass.
    filter.fieldValues.push_back({static_cast<vul::types::AdditionalName::Type>(3), oxa::variant_t(std::uint32_t(7))});
    std::optional<oxa::types::string16_t> errorText;
    ASSERT_EQ(subscriber->Subscribe(receiver.get(), filter, errorText), 0);
    // The id equals the field's value, so the id that arrives tells which value passed.
    for (unsigned value : {6u, 7u, 8u}) {
        Json::Value request = Emit(value, 1);
        Json::Value field(Json::objectValue);
        field["field"] = 3;
        field["kind"] = "u32";
        field["value"] = value;
        request["event"]["fields"].append(field);
        ASSERT_TRUE(service.Control(request)["ok"].asBool());
    }
    // An event that lacks the field must fail the condition, not skip it.
    ASSERT_TRUE(service.Control(Emit(99, 1))["ok"].asBool());  // no field at all
    // There is no wait for events here: the test relies on earlier events having been handed over
    // by the time Unsubscribe returns.
    ASSERT_EQ(subscriber->Unsubscribe(receiver.get()), 0);
    const auto events = receiver->Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, 7);
}

TEST_F(ServiceTest, SecondSubscribeOfTheSameReceiverIsRefusedWithAText) {
    ServiceProcess service(dir);
    Client client(service.Socket());
    auto subscriber = client.Subscriber();
    oxa::objptr_t<RecordingReceiver> receiver;
    receiver.Attach(new RecordingReceiver(u"Twice"));
    std::optional<oxa::types::string16_t> errorText;
    ASSERT_EQ(subscriber->Subscribe(receiver.get(), vul::EventFilter(), errorText), 0);
    // The receiver is still subscribed, so the same object is refused even with an equal filter.
    EXPECT_EQ(subscriber->Subscribe(receiver.get(), vul::EventFilter(), errorText), oxa::errAlreadyExists);
    ASSERT_TRUE(errorText.has_value());
    // The first subscription still works.
    ASSERT_EQ(service.Control(Emit(1, 1))["delivered"].asUInt(), 1u);
    ASSERT_TRUE(receiver->WaitForEvents(1));
    EXPECT_EQ(subscriber->Unsubscribe(receiver.get()), 0);
    // The first call removed the subscription, so there is nothing left to find.
    EXPECT_EQ(subscriber->Unsubscribe(receiver.get()), oxa::errNotFound);
}

// Events keep coming while the client unsubscribes: once Unsubscribe returns, none reaches the
// receiver any more.
TEST_F(ServiceTest, NoEventAfterUnsubscribeReturns) {
    ServiceProcess service(dir);
    Client client(service.Socket());
    auto subscriber = client.Subscriber();
    // The outcome depends on timing, so the race is run five times, each with a new receiver and
    // ids from 1.
    for (int round = 0; round < 5; ++round) {
        oxa::objptr_t<RecordingReceiver> receiver;
        receiver.Attach(new RecordingReceiver(u"Flow"));
        std::optional<oxa::types::string16_t> errorText;
        ASSERT_EQ(subscriber->Subscribe(receiver.get(), vul::EventFilter(), errorText), 0);
        std::atomic<bool> stop{false};
        std::thread emitter([&] {
            std::int64_t id = 1;
            while (!stop.load()) {
                // Each command sends 200 events and the next goes on where it ended: 1 to 200,
                // then 201 to 400. This is what lets the test look for gaps.
                service.Control(Emit(id, 1, 200));
                id += 200;
            }
        });
        // Unsubscribe must hit a running stream, so the test first waits until 100 events have
        // come.
        ASSERT_TRUE(receiver->WaitForEvents(100));
        ASSERT_EQ(subscriber->Unsubscribe(receiver.get()), 0);
        // Sealed only after Unsubscribe has returned; events that arrive while it is still running
        // are allowed.
        receiver->SealAfterUnsubscribe();
        const std::size_t atUnsubscribe = receiver->Count();
        // The emitter keeps going during this pause, which gives a stray event the chance to show.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop.store(true);
        // The thread uses locals of this round and must have ended before they go out of scope.
        emitter.join();
        EXPECT_EQ(receiver->LateEvents(), 0u);
        EXPECT_EQ(receiver->Count(), atUnsubscribe);
        // What did arrive came in order, without gaps.
        const auto events = receiver->Events();
        // Each id is compared with the one before: the stream may be cut short by Unsubscribe, but
        // it may not have holes.
        for (std::size_t i = 1; i < events.size(); ++i) ASSERT_EQ(events[i].id, events[i - 1].id + 1) << i;
    }
}

TEST_F(ServiceTest, DroppedConnectionFailsCleanlyAndANewOneWorks) {
    ServiceProcess service(dir);
    Client client(service.Socket());
    auto provider = client.ProductInfo();
    auto subscriber = client.Subscriber();
    oxa::objptr_t<RecordingReceiver> receiver;
    receiver.Attach(new RecordingReceiver(u"Dropped"));
    std::optional<oxa::types::string16_t> errorText;
    ASSERT_EQ(subscriber->Subscribe(receiver.get(), vul::EventFilter(), errorText), 0);
    ASSERT_TRUE(service.Control("drop")["ok"].asBool());

    // The connection notices; the locator is refused from then on.
    oxa::objptr_t<oxa::IServiceLocator> locator;
    // The client learns of the drop in its own time, so this polls up to 2000 times 10 ms, about
    // 20 seconds.
    for (int i = 0; i < 2000 && OXA_SUCCEEDED(client.rpc->GetServiceLocator(locator.TypedRef())); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(client.rpc->GetServiceLocator(locator.TypedRef()), errConnectionLost);
    EXPECT_FALSE(locator);
    std::uint32_t role = 77;
    EXPECT_EQ(provider->GetCurrentUserRole(role), errConnectionLost);
    // The preset 77 shows that a failed call leaves the caller's variable alone.
    EXPECT_EQ(role, 77u);
    // The old subscription is gone on the service's side too.
    EXPECT_TRUE(service.WaitStatus([](const Json::Value& s) { return s["subscriptions"].size() == 0; }));
    EXPECT_EQ(subscriber->Unsubscribe(receiver.get()), errConnectionLost);
    // AddRef returns the new count: the test's own reference plus this one make 2. A 3 would mean
    // that the connection still holds the receiver.
    EXPECT_EQ(receiver->AddRef(), 2u) << "the connection let go of the receiver";
    // Gives back the reference that the check above took.
    receiver->Release();

    Client again(service.Socket());
    ASSERT_EQ(again.connectResult, 0);
    EXPECT_EQ(again.Role(role), 0);
}

TEST_F(ServiceTest, HungServiceFailsTheCallAtItsDeadline) {
    ServiceProcess service(dir);
    // A short deadline of 300 ms keeps the test quick, since the call below has to run into it.
    Client client(service.Socket(), 300);
    ASSERT_EQ(client.connectResult, 0);
    // Fetched before the hang, so the role call is the one that meets the silent service.
    auto provider = client.ProductInfo();
    ASSERT_TRUE(provider);
    ASSERT_TRUE(service.Control("hang")["ok"].asBool());
    std::uint32_t role = 0;
    EXPECT_EQ(provider->GetCurrentUserRole(role), errCallTimeout);
    // A call that timed out leaves the connection broken: the owner reconnects.
    oxa::objptr_t<oxa::IServiceLocator> locator;
    // Checked at once and without polling: the connection has to be broken by the time the
    // timed-out call returns.
    EXPECT_EQ(client.rpc->GetServiceLocator(locator.TypedRef()), errConnectionLost);
    EXPECT_EQ(provider->GetCurrentUserRole(role), errConnectionLost);

    // The new client needs a service that answers again, and so does the orderly quit at the end
    // of the test.
    ASSERT_TRUE(service.Control("resume")["ok"].asBool());
    Client again(service.Socket(), 20000);
    ASSERT_EQ(again.connectResult, 0);
    EXPECT_EQ(again.Role(role), 0);
}

TEST_F(ServiceTest, ServiceKilledInTheMiddleOfACall) {
    ServiceProcess service(dir);
    // The deadline of 60 seconds is far beyond the test's length, so an error can come from the
    // lost process and not from a timeout.
    Client client(service.Socket(), 60000);
    auto provider = client.ProductInfo();
    ASSERT_TRUE(provider);
    ASSERT_TRUE(service.Control("hang")["ok"].asBool());
    // Starts at 0, the success code, so a result that was never stored fails the check.
    std::atomic<result_t> result{0};
    std::thread call([&] {
        std::uint32_t role = 0;
        result.store(provider->GetCurrentUserRole(role));
    });
    // The predicate accepts any answer, so this only waits until the control channel replies while
    // the service hangs.
    ASSERT_TRUE(service.WaitStatus([](const Json::Value&) { return true; }));
    // Gives the thread time to send its call, so that the kill falls in the middle of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    service.Kill();
    call.join();
    // The waiting call has to wake with the loss of the connection.
    EXPECT_EQ(result.load(), errConnectionLost);
}

TEST_F(ServiceTest, ManyClientsConnectAndSubscribeAtOnce) {
    ServiceProcess service(dir);
    constexpr int kClients = 24;
    // Sized before the threads start, so each thread fills its own slot and the vectors never
    // move; no lock is needed.
    std::vector<std::unique_ptr<Client>> clients(kClients);
    std::vector<oxa::objptr_t<vul::IEventSubscriber>> subscribers(kClients);
    std::vector<oxa::objptr_t<RecordingReceiver>> receivers(kClients);
    std::vector<std::thread> threads;
    std::atomic<int> subscribed{0};
    for (int i = 0; i < kClients; ++i) {
        // The index is captured by value, because the loop changes it while the threads run.
        threads.emplace_back([&, i] {
            clients[i] = std::make_unique<Client>(service.Socket());
            subscribers[i] = clients[i]->Subscriber();
            receivers[i].Attach(new RecordingReceiver(u"Many"));
            std::optional<oxa::types::string16_t> errorText;
            if (subscribers[i] && subscribers[i]->Subscribe(receivers[i].get(), vul::EventFilter(), errorText) == 0)
                subscribed.fetch_add(1);
        });
    }
    for (auto& t : threads) t.join();
    ASSERT_EQ(subscribed.load(), kClients);
    // Deliveries add up over the subscribers: 50 events for 24 receivers give 1200.
    ASSERT_EQ(service.Control(Emit(1, 1, 50))["delivered"].asUInt(), 50u * kClients);
    for (int i = 0; i < kClients; ++i) {
        ASSERT_TRUE(receivers[i]->WaitForEvents(50)) << i;
        EXPECT_EQ(subscribers[i]->Unsubscribe(receivers[i].get()), 0);
        // Counted after Unsubscribe, so an event delivered twice would show as more than 50.
        EXPECT_EQ(receivers[i]->Count(), 50u);
    }
    // Half of them go without a word: the service forgets them all the same.
    for (int i = 0; i < kClients; i += 2) clients[i].reset();
    // The clients at even positions were closed, which leaves 12 of 24. The service notices this
    // in its own time, hence the wait.
    EXPECT_TRUE(service.WaitStatus([&](const Json::Value& s) { return s["connections"].asInt() == kClients / 2; }));
}

TEST_F(ServiceTest, ControlToolSendsCommands) {
    ServiceProcess service(dir);
    const std::string base = std::string(MIVO_STANDIN_CTL_EXE) + " --socket " + service.Socket() + " ";
    // The command goes through a shell, so JSON arguments need single quotes. The result is the
    // tool's exit code, or -1 when it did not exit normally.
    auto run = [&](const std::string& args, std::string& out) {
        FILE* pipe = ::popen((base + args + " 2>/dev/null").c_str(), "r");
        out.clear();
        char buffer[512];
        while (std::fgets(buffer, sizeof(buffer), pipe)) out += buffer;
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    // Exit codes as checked below: 0 when the service accepts the command, 1 when it refuses it, 2
    // when the command line itself is wrong.
    EXPECT_EQ(run("set-role 4", out), 0);
    Client client(service.Socket());
    std::uint32_t role = 0;
    ASSERT_EQ(client.Role(role), 0);
    EXPECT_EQ(role, 4u);
    EXPECT_EQ(run("set-role default", out), 0);
    EXPECT_EQ(run("status", out), 0);
    // The client made above is still connected, so the count is 1.
    EXPECT_NE(out.find("\"connections\":1"), std::string::npos) << out;
    EXPECT_EQ(run("emit '{\"id\":5,\"type\":1}'", out), 0);
    EXPECT_EQ(run("emit '{\"id\":5}'", out), 1) << "an event without a type is refused";
    EXPECT_EQ(run("journal --clear", out), 0);
    // Clearing the journal also prints the entries it held, here the role call made above.
    EXPECT_NE(out.find("GetCurrentUserRole"), std::string::npos);
    EXPECT_EQ(run("no-such-command", out), 1);
    EXPECT_NE(out.find("unknown command"), std::string::npos) << out;
    EXPECT_EQ(run("set-role", out), 2) << "a usage error";
    // "send" passes the JSON on as given, so it is the service that turns down the unknown
    // command.
    EXPECT_EQ(run("send '{\"cmd\":\"bogus\"}'", out), 1);
}

// Only the service's own user (or the superuser) may drive it.
TEST_F(ServiceTest, ControlChannelRefusesOtherUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ServiceProcess service(dir);
    const std::string socket = service.Socket() + ".ctl";
    const pid_t child = ::fork();
    if (child == 0) {
        // The group has to change first: once the root uid is given up, setgid would be refused.
        // Code 3 keeps a failed switch apart from an answer by the service.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        oxa::remoting::UniqueFd fd;
        if (OXA_FAILED(oxa::remoting::ConnectUnix(socket, fd))) ::_exit(0);  // refused outright: fine
        // The newline ends the command; sizeof - 1 leaves out the string's closing null.
        const char line[] = "{\"cmd\":\"quit\"}\n";
        (void)!::write(fd.Get(), line, sizeof(line) - 1);
        char reply[64];
        // Silence for 2 seconds or a closed connection counts as refused; a single byte of reply
        // makes the child exit with 1. It leaves through _exit so that its copy of the
        // ServiceProcess destructor does not run and ask the service to quit.
        const int ready = oxa::remoting::WaitReadable(fd.Get(), oxa::remoting::DeadlineAfter(2000));
        const ssize_t n = ready > 0 ? ::read(fd.Get(), reply, sizeof(reply)) : 0;
        ::_exit(n > 0 ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child's verdict arrives as its exit status, because an EXPECT failing in the child would
    // not reach this process.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The child sent "quit", so an answer to this ping shows that the command had no effect.
    EXPECT_TRUE(service.Control("ping")["ok"].asBool()) << "the service is still there";
}

}  // namespace
}  // namespace mivo::standin::testing
