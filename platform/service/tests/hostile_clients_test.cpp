// Any local user can reach the service's socket: clients that try to exhaust it (huge filters,
// connections that never greet, many connections, a service out of descriptors) cost it a bounded
// share, and everybody else is served as ever.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <json/reader.h>

#include "platform/include/service/event_subscriber.h"
#include "platform/remoting/codec.h"
#include "platform/service/tests/service_harness.h"
#include "vul_utils/event_filter.h"

namespace mivo::standin::testing {
namespace {

// A number from /proc/PID/status ("VmRSS:" in kB, "Threads:"), or of one of its threads; -1 when it
// cannot be read.
long ProcStatus(pid_t pid, const std::string& key, const std::string& thread = std::string()) {
    std::ifstream in("/proc/" + std::to_string(pid) + (thread.empty() ? "" : "/task/" + thread) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0) return std::stol(line.substr(key.size()));
    return -1;
}

// The CPU time the process has used so far, user and system, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which ends with the last ')'; utime and stime are the
    // 14th and 15th fields of the line.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

int LowestFreeDescriptor(pid_t pid) {
    std::set<int> open;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        open.insert(std::stoi(entry.path().filename().string()));
    int free = 0;
    while (open.count(free) != 0) ++free;
    return free;
}

// Waits (up to 20 s) until every thread of the process has blocked at least once.
bool EveryThreadHasWaited(pid_t pid) {
    for (int i = 0; i < 2000; ++i) {
        bool all = true;
        for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
            all = all && ProcStatus(pid, "voluntary_ctxt_switches:", task.path().filename().string()) > 0;
        if (all) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

vul::EventFilter TypesFilter(std::size_t count) {
    vul::EventFilter filter;
    filter.excludedEventTypes.clear();
    filter.eventTypes.resize(count, static_cast<vul::types::EventName::Type>(1));
    return filter;
}

// The most of a three-byte character that fits in `bytes` bytes.
std::string Euros(std::size_t bytes) {
    std::string text;
    while (text.size() + 3 <= bytes) text += "\xE2\x82\xAC";
    return text;
}

// A filter of `count` conditions on texts of about `bytes` bytes each.
vul::EventFilter TextsFilter(std::size_t count, std::size_t bytes) {
    vul::EventFilter filter;
    filter.excludedEventTypes.clear();
    const std::string text = Euros(bytes);
    for (std::size_t i = 0; i < count; ++i)
        filter.fieldValues.push_back(vul::AdditionalField{static_cast<vul::types::AdditionalName::Type>(10),
                                                          oxa::types::variant_t(text.c_str())});
    return filter;
}

result_t Subscribe(Client& client, RecordingReceiver* receiver, const vul::EventFilter& filter,
                   std::string* errorText = nullptr) {
    auto subscriber = client.Subscriber();
    if (!subscriber) return oxa::errNotFound;
    std::optional<oxa::types::string16_t> text;
    const result_t result = subscriber->Subscribe(receiver, filter, text);
    if (errorText) *errorText = text ? std::string(text->begin(), text->end()) : std::string();
    return result;
}

// What a new client's first call gets.
result_t NewClientsRole(const ServiceProcess& service) {
    Client client(service.Socket());
    std::uint32_t role = 0;
    return client.Role(role);
}

// A member of an object (null for anything else, where Json::Value would throw).
Json::Value Member(const Json::Value& value, const char* name) {
    return value.isObject() ? value[name] : Json::Value();
}

std::vector<Json::Value> JournalLines(const std::string& path) {
    std::vector<Json::Value> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        Json::Value entry;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::istringstream text(line);
        if (!Json::parseFromStream(builder, text, &entry, &errors)) ADD_FAILURE() << "a line that does not parse";
        lines.push_back(entry);
    }
    return lines;
}

class HostileClients : public ::testing::Test {
protected:
    TempDir dir;
};

// What a subscription keeps is bounded: a filter of megabytes is refused, and its journal entry
// keeps the filter's first items and its length, so twenty of them leave the service as it was.
TEST_F(HostileClients, HugeFiltersAreRefusedAndJournaledShortened) {
    ServiceProcess service(dir);
    Client client(service.Socket());
    ASSERT_EQ(client.connectResult, 0);
    oxa::objptr_t<RecordingReceiver> receiver;
    receiver.Attach(new RecordingReceiver(u"Edge"));

    // A filter of a million types, the most a frame carries, twenty times over.
    const long before = ProcStatus(service.Pid(), "VmRSS:");
    const vul::EventFilter huge = TypesFilter(1000000);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Subscribe(client, receiver.get(), huge), oxa::errInvalidSize) << i;
        // What the calls decoded goes: a service that kept it would be gigabytes by now.
        ASSERT_LT(ProcStatus(service.Pid(), "VmRSS:") - before, 1L << 20) << "kB after call " << i;
    }
    Json::Value journal = service.Control("journal")["journal"];
    ASSERT_EQ(journal.size(), 20u);
    const Json::Value types = journal[19]["args"]["filter"]["eventTypes"];
    EXPECT_EQ(Member(types, "length").asUInt(), 1000000u);
    EXPECT_EQ(Member(types, "first").size(), 1024u);

    // The filter and the name, as on the wire: 12 bytes of counts, 4 a type, 2 a character of the name.
    constexpr std::size_t kMostTypes = (4096 - 12 - 8) / 4;
    struct Case {
        const char* name;
        vul::EventFilter filter;
        result_t expected;
    };
    const std::vector<Case> cases = {
        {"the most a subscription keeps", TypesFilter(kMostTypes), oxa::sOk},
        {"one type more", TypesFilter(kMostTypes + 1), oxa::errInvalidSize},
        {"a text of a megabyte", TextsFilter(1, 1 << 20), oxa::errInvalidSize},
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(Subscribe(client, receiver.get(), c.filter, &text), c.expected) << c.name;
        EXPECT_EQ(text.empty(), c.expected == oxa::sOk) << c.name;
        if (c.expected == oxa::sOk) {
            EXPECT_EQ(client.Subscriber()->Unsubscribe(receiver.get()), 0) << c.name;
        }
    }
    journal = service.Control("journal")["journal"];
    ASSERT_EQ(journal.size(), 24u);
    EXPECT_EQ(journal[20]["args"]["filter"]["eventTypes"].size(), kMostTypes);
    const Json::Value text = journal[23]["args"]["filter"]["fieldValues"][0]["value"];
    EXPECT_EQ(Member(text, "length").asUInt(), Euros(1 << 20).size());
    // Its first bytes, whole characters.
    EXPECT_EQ(Member(text, "first").asString(), Euros(4096));
    const Json::Value status = service.Control("status");
    EXPECT_LT(status["journal"]["bytes"].asUInt64(), 24u * 8192u);
    EXPECT_EQ(status["subscriptions"].size(), 0u);
}

TEST_F(HostileClients, AConnectionHoldsABoundedNumberOfReceivers) {
    ServiceProcess service(dir);
    Client client(service.Socket());
    ASSERT_EQ(client.connectResult, 0);
    std::vector<oxa::objptr_t<RecordingReceiver>> receivers(65);
    for (auto& receiver : receivers) receiver.Attach(new RecordingReceiver(u"Many"));
    for (std::size_t i = 0; i < 64; ++i) ASSERT_EQ(Subscribe(client, receivers[i].get(), vul::EventFilter()), 0) << i;
    std::string text;
    EXPECT_EQ(Subscribe(client, receivers[64].get(), vul::EventFilter(), &text), oxa::errInsufficientResources);
    EXPECT_FALSE(text.empty());
    // One goes: room for another.
    ASSERT_EQ(client.Subscriber()->Unsubscribe(receivers[0].get()), 0);
    EXPECT_EQ(Subscribe(client, receivers[64].get(), vul::EventFilter()), 0);
    EXPECT_EQ(service.Control("status")["subscriptions"].size(), 64u);
}

// Calls with long arguments: the journal keeps its last entries up to a number of bytes, and the
// file is rotated at a size; both files are for the service's user only, and together they hold
// every call, each line whole (a file left readable by others by an earlier run becomes private).
TEST_F(HostileClients, TheJournalIsBoundedByBytesAndItsFileRotates) {
    const std::string file = dir.File("journal.jsonl");
    {
        std::ofstream earlier(file);
    }
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    ServiceProcess service(dir, {"--journal", file});
    Client client(service.Socket());
    ASSERT_EQ(client.connectResult, 0);
    oxa::objptr_t<RecordingReceiver> receiver;
    receiver.Attach(new RecordingReceiver(u"Long"));
    // Entries as long as one may be, about 64 KiB: more texts than fit, each kept to 4 KiB.
    const vul::EventFilter filter = TextsFilter(16, 6000);
    constexpr int kCalls = 400;
    for (int i = 0; i < kCalls; ++i) ASSERT_EQ(Subscribe(client, receiver.get(), filter), oxa::errInvalidSize) << i;
    const Json::Value journal = service.Control("status")["journal"];
    const std::uint64_t bytes = journal["bytes"].asUInt64();
    EXPECT_LE(bytes, journal["maxBytes"].asUInt64());
    EXPECT_GT(bytes, journal["maxBytes"].asUInt64() - 2 * 65536);
    EXPECT_LT(journal["entries"].asUInt(), static_cast<unsigned>(kCalls));

    ASSERT_EQ(service.Quit(), 0);
    const std::vector<Json::Value> older = JournalLines(file + ".1");
    const std::vector<Json::Value> newer = JournalLines(file);
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    EXPECT_EQ(older.size() + newer.size(), static_cast<std::size_t>(kCalls));
    EXPECT_EQ(newer.front()["seq"].asUInt(), older.back()["seq"].asUInt() + 1);
    EXPECT_EQ(newer.back()["seq"].asUInt(), static_cast<unsigned>(kCalls));
    for (const std::string& path : {file, file + ".1"}) {
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << path;
        EXPECT_LE(st.st_size, 16 << 20) << path;
    }
}

// A journal file that takes no more lines (a pipe nobody reads) holds up no other client's call;
// the journal read through the control channel still shows every call answered.
TEST_F(HostileClients, AStuckJournalFileHoldsUpNoCall) {
    const std::string fifo = dir.File("journal.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened before the service opens it for writing, so that neither waits for the other; one
    // page, so that it is full at a known count.
    oxa::remoting::UniqueFd reading(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reading);
    const int pipeSize = ::fcntl(reading.Get(), F_SETPIPE_SZ, 4096);
    ASSERT_GT(pipeSize, 0);
    ServiceProcess service(dir, {"--journal", fifo});

    // Journal lines of about 16 KiB, many times what the pipe holds.
    constexpr int calls = 8;
    std::atomic<int> answered{0};
    std::thread filler([&] {
        Client client(service.Socket());
        oxa::objptr_t<RecordingReceiver> receiver;
        receiver.Attach(new RecordingReceiver(u"Filler"));
        const vul::EventFilter filter = TextsFilter(4, 4096);
        for (int i = 0; i < calls; ++i) {
            Subscribe(client, receiver.get(), filter);
            answered.fetch_add(1);
        }
    });
    // Until the pipe is full: the service is writing a line it cannot finish.
    int queued = 0;
    for (int i = 0; i < 2000 && queued < pipeSize; ++i) {
        ::ioctl(reading.Get(), FIONREAD, &queued);
        if (queued < pipeSize) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(queued, pipeSize);

    {
        Client other(service.Socket(), 10000);
        std::uint32_t role = 0;
        EXPECT_EQ(other.Role(role), 0);
    }

    // Someone reads the file again.
    std::atomic<bool> done{false};
    std::thread drain([&] {
        char buffer[65536];
        while (!done.load())
            if (::read(reading.Get(), buffer, sizeof(buffer)) <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    filler.join();
    const Json::Value journal = service.Control("journal")["journal"];
    EXPECT_EQ(journal.size(), static_cast<unsigned>(calls + 1));
    bool sawRole = false;
    for (const Json::Value& entry : journal)
        sawRole = sawRole || entry["call"].asString() == "IProductInfoProvider.GetCurrentUserRole";
    EXPECT_TRUE(sawRole);
    EXPECT_EQ(service.Quit(), 0);
    done.store(true);
    drain.join();
}

// A connection that does not greet is dropped after a few seconds, one that sends half a hello
// too; until then it costs the service one thread.
TEST_F(HostileClients, ConnectionsThatNeverGreetAreDropped) {
    ServiceProcess service(dir);
    const long threads = ProcStatus(service.Pid(), "Threads:");
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 40; ++i) silent.push_back(std::make_unique<RawClient>(service.Socket()));
    const std::vector<std::uint8_t> hello = Hello();
    silent.back()->Send(std::vector<std::uint8_t>(hello.begin(), hello.begin() + 10));
    ASSERT_TRUE(service.WaitStatus([](const Json::Value& s) { return s["connections"].asInt() == 40; }));
    EXPECT_LE(ProcStatus(service.Pid(), "Threads:"), threads + 40 + 4);
    ASSERT_TRUE(service.WaitStatus([](const Json::Value& s) { return s["connections"].asInt() == 0; }));
    for (auto& client : silent) EXPECT_TRUE(client->WaitClosed(5000));
    EXPECT_EQ(NewClientsRole(service), 0);
}

// One user holds at most 64 connections: beyond them a client is closed at once (and counted),
// until one of them goes.
TEST_F(HostileClients, OneUserHoldsABoundedNumberOfConnections) {
    ServiceProcess service(dir);
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 64; ++i) {
        held.push_back(std::make_unique<RawClient>(service.Socket()));
        ASSERT_TRUE(held.back()->Greet()) << i;
    }
    for (int i = 0; i < 2; ++i) {
        RawClient refused(service.Socket());
        EXPECT_FALSE(refused.Greet());
    }
    EXPECT_EQ(service.Control("status")["refusedConnections"].asUInt(), 2u);
    held.pop_back();
    ASSERT_TRUE(service.WaitStatus([](const Json::Value& s) { return s["connections"].asInt() == 63; }));
    EXPECT_EQ(NewClientsRole(service), 0);
}

// Calls that wait for a busy (here: hung) service are held for one connection up to a bound of
// bytes, not of their count alone: a client that sends calls of a frame each is dropped once they
// pass 64 MiB, where a thousand of them would have kept gigabytes.
TEST_F(HostileClients, CallsWaitingForTheServiceAreBoundedInBytes) {
    ServiceProcess service(dir);
    ASSERT_TRUE(service.Control("hang")["ok"].asBool());
    RawClient client(service.Socket());
    ASSERT_TRUE(client.Greet());
    const std::vector<std::uint8_t> call =
        Frame(oxa::remoting::wire::FrameKind::Call, vul::iidEventSubscriber, 3, 1,
              std::vector<std::uint8_t>(3 * 1024 * 1024, 0x5a));
    bool dropped = false;
    for (int i = 0; i < 60 && !dropped; ++i) {
        std::size_t sent = 0;
        while (sent < call.size()) {
            const ssize_t n = ::send(client.fd.Get(), call.data() + sent, call.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                dropped = true;
                break;
            }
            sent += static_cast<std::size_t>(n);
        }
    }
    // (The service's memory is no measure here: under the sanitizers it grows with their own books.)
    EXPECT_TRUE(dropped || client.WaitClosed(10000)) << "180 MiB of calls were kept";
    ASSERT_TRUE(service.Control("resume")["ok"].asBool());
    EXPECT_EQ(NewClientsRole(service), 0);
}

// Out of descriptors, the accept loops of the service's socket and of its control channel wait
// instead of spinning, and the clients waiting meanwhile are served once descriptors are back.
TEST_F(HostileClients, OutOfDescriptorsTheServiceWaitsAndThenServes) {
    ServiceProcess service(dir);
    // Once answered, the control channel has taken every connection made so far; once every thread
    // has waited for something, all have started (one that starts without descriptors trips the
    // sanitizers' own checks).
    ASSERT_TRUE(service.Control("ping")["ok"].asBool());
    ASSERT_TRUE(EveryThreadHasWaited(service.Pid()));
    rlimit limits;
    ASSERT_EQ(::prlimit(service.Pid(), RLIMIT_NOFILE, nullptr, &limits), 0);
    // Below its lowest free descriptor: every new one fails.
    rlimit none = limits;
    none.rlim_cur = LowestFreeDescriptor(service.Pid());
    ASSERT_EQ(::prlimit(service.Pid(), RLIMIT_NOFILE, &none, nullptr), 0);
    RawClient waiting(service.Socket());
    Json::Value controlAnswer;
    std::thread control([&] { controlAnswer = service.Control("ping"); });

    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = CpuSeconds(service.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double cpu = CpuSeconds(service.Pid()) - cpuBefore;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(cpu, wall / 2) << "CPU seconds in " << wall << " s";

    ASSERT_EQ(::prlimit(service.Pid(), RLIMIT_NOFILE, &limits, nullptr), 0);
    EXPECT_TRUE(waiting.Greet());
    control.join();
    EXPECT_TRUE(controlAnswer["ok"].asBool());
}

}  // namespace
}  // namespace mivo::standin::testing
