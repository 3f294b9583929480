// Figures of the remoting against a raw AF_UNIX socket on the same machine, with the service side in
// a process of its own as in the product (the program in one process, the protection service in
// another):
//   - the round trip of GetCurrentUserRole against a raw ping-pong of frames of the same sizes,
//     answered at once and answered after a while (a service that has work to do for a call);
//   - event delivery from the service to a subscribed receiver against a raw stream of frames of the
//     same size, written in batches of at most 256 KiB as the service's delivery thread writes them;
//   - the threads and the heap one connection costs on each side.
// Every socket, connection and thread is made before anything is timed. Each comparison is taken as
// interleaved pairs (paired_figures.h), and for each run the wall time and the CPU time of the
// whole client process and of the whole service process (every thread of each: callers, readers,
// dispatchers, delivery) are divided by the calls or events of the run.
//
//   mivo_remoting_bench [--pairs N] [--calls N] [--events N] [--slow-us N]
//
// Run a build without sanitizers, on a machine as quiet as can be had: the figures of a busy
// machine spread (the range of the pairs shows by how much).
#include <malloc.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/include/service/event_subscriber.h"
#include "platform/include/service/product_info_provider.h"
#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/connection_factory.h"
#include "platform/remoting/counted_object.h"
#include "platform/remoting/server.h"
#include "platform/remoting/unix_socket.h"
#include "platform/remoting/wire.h"
#include "platform/service/bench/bench_options.h"
#include "platform/service/bench/paired_figures.h"
#include "platform/service/bench/process_figures.h"

namespace {

using namespace oxa::remoting;
using mivo::bench::PairedFigure;
using mivo::bench::Spread;

constexpr std::uint32_t kRole = 2;
constexpr std::size_t kCallFrame = wire::kHeaderSize;           // GetCurrentUserRole takes nothing
constexpr std::size_t kReplyFrame = wire::kHeaderSize + 4 + 4;  // result code and the role
constexpr std::size_t kBatchBytes = 256 * 1024;                 // as the service's delivery thread
constexpr int kMemoryConnections = 50;

// How long the service side takes over each call before it answers (the "delay" command).
std::atomic<long> g_answerDelayUs{0};

void TakeAnswerDelay() {
    if (const long us = g_answerDelayUs.load()) std::this_thread::sleep_for(std::chrono::microseconds(us));
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "remoting bench: %s\n", what.c_str());
    std::exit(1);
}

bool ReadExactly(int fd, std::uint8_t* p, std::size_t n) {
    while (n) {
        const ssize_t r = ::recv(fd, p, n, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

bool SendExactly(int fd, const std::uint8_t* p, std::size_t n) {
    return OXA_SUCCEEDED(WriteAll(fd, p, n, DeadlineAfter(10000)));
}

vul::Event SampleEvent() {
    vul::Event event;
    event.id = 1;
    event.type = vul::types::EventName::ThreatDetected;
    event.additionalData.push_back({vul::types::AdditionalName::ObjectName,
                                    oxa::variant_t(oxa::types::string16_t(u"/home/user/Downloads/file.bin"))});
    event.additionalData.push_back({vul::types::AdditionalName::TaskId, oxa::variant_t(std::uint32_t(7))});
    return event;
}

std::size_t EventFrameSize() {
    Writer w;
    w.Event(SampleEvent());
    return wire::kHeaderSize + w.Bytes().size();
}

// ------------------------------------------------------------------------------ the service side

class FixedRole final : public CountedObject<vul::IProductInfoProvider> {
public:
    result_t GetCurrentUserRole(std::uint32_t& role) override {
        TakeAnswerDelay();
        role = kRole;
        return oxa::sOk;
    }
};

class HubSubscriber final : public CountedObject<vul::IEventSubscriber> {
public:
    result_t Subscribe(vul::IRemoteEventsReceiver* receiver, const vul::EventFilter&,
                       std::optional<oxa::types::string16_t>&) override {
        std::lock_guard<std::mutex> lock(mutex);
        this->receiver = oxa::objptr_t<vul::IRemoteEventsReceiver>(receiver);
        return oxa::sOk;
    }
    result_t Unsubscribe(vul::IRemoteEventsReceiver*) override {
        std::lock_guard<std::mutex> lock(mutex);
        receiver.reset();
        return oxa::sOk;
    }
    oxa::objptr_t<vul::IRemoteEventsReceiver> Receiver() {
        std::lock_guard<std::mutex> lock(mutex);
        return receiver;
    }

private:
    std::mutex mutex;
    oxa::objptr_t<vul::IRemoteEventsReceiver> receiver;
};

class Session final : public CountedObject<oxa::IServiceLocator> {
public:
    Session(FixedRole* role, HubSubscriber* hub) : m_role(role), m_hub(hub) {}
    result_t GetInterface(oxa::iid_t iid, std::uint32_t, void** out) override {
        if (iid == vul::iidProductInfoProvider) return m_role->QueryInterface(iid, out);
        if (iid == vul::iidEventSubscriber) return m_hub->QueryInterface(iid, out);
        *out = nullptr;
        return oxa::errNotFound;
    }

private:
    oxa::objptr_t<FixedRole> m_role;
    oxa::objptr_t<HubSubscriber> m_hub;
};

class Sessions final : public ISessionFactory {
public:
    Sessions() {
        role.Attach(new FixedRole);
        hub.Attach(new HubSubscriber);
    }
    oxa::objptr_t<oxa::IServiceLocator> CreateSession(const PeerCredentials&) override {
        oxa::objptr_t<oxa::IServiceLocator> s;
        s.Attach(new Session(role.get(), hub.get()));
        return s;
    }
    oxa::objptr_t<FixedRole> role;
    oxa::objptr_t<HubSubscriber> hub;
};

struct Paths {
    std::string remote, raw, stream;
    explicit Paths(const std::string& dir)
        : remote(dir + "/remote.sock"), raw(dir + "/raw.sock"), stream(dir + "/stream.sock") {}
};

// The process that plays the protection service. It takes one-line commands on `control` and
// answers each with one line:
//   raw          accept the raw ping-pong connection and answer it from a thread of its own
//   stream       accept the raw stream connection
//   emit N       N events to the subscribed receiver, through the remoting
//   send N       N frames of an event's size on the raw stream, in batches
//   delay N      take N microseconds over each call from now on (both kinds)
//   heap         the bytes of heap in use
//   quit         end
class ServiceSide {
public:
    ServiceSide(int control, const Paths& paths) : m_control(control), m_paths(paths), m_server(m_sessions) {}

    int Run() {
        if (OXA_FAILED(m_server.Start(m_paths.remote)) || OXA_FAILED(ListenUnix(m_paths.raw, 0600, m_rawListener)) ||
            OXA_FAILED(ListenUnix(m_paths.stream, 0600, m_streamListener))) {
            Answer("failed");
            return 1;
        }
        Answer("ready");
        std::string command;
        while (ReadLine(command)) {
            if (command == "quit") break;
            Answer(Perform(command));
        }
        m_server.Stop();
        if (m_rawPeer.joinable()) {
            ::shutdown(m_raw.Get(), SHUT_RDWR);
            m_rawPeer.join();
        }
        Answer("bye");
        return 0;
    }

private:
    std::string Perform(const std::string& command) {
        if (command == "raw") {
            m_raw.Reset(::accept4(m_rawListener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (!m_raw) return "failed";
            m_rawPeer = std::thread([fd = m_raw.Get()] {
                std::uint8_t in[kCallFrame], out[kReplyFrame] = {};
                while (ReadExactly(fd, in, sizeof in)) {
                    TakeAnswerDelay();
                    if (!SendExactly(fd, out, sizeof out)) break;
                }
            });
            return "ok";
        }
        if (command == "stream") {
            m_stream.Reset(::accept4(m_streamListener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
            return m_stream ? "ok" : "failed";
        }
        if (command.rfind("emit ", 0) == 0) {
            const long count = std::atol(command.c_str() + 5);
            oxa::objptr_t<vul::IRemoteEventsReceiver> receiver = m_sessions.hub->Receiver();
            if (!receiver) return "failed";
            const vul::Event event = SampleEvent();
            for (long i = 0; i < count; ++i)
                if (OXA_FAILED(receiver->OnMessageReceive(event))) return "failed";
            return "ok";
        }
        if (command.rfind("send ", 0) == 0) {
            const long count = std::atol(command.c_str() + 5);
            const std::size_t frame = EventFrameSize();
            const std::size_t perBatch = kBatchBytes / frame;
            std::vector<std::uint8_t> batch(perBatch * frame, 0x5A);
            for (long left = count; left > 0;) {
                const std::size_t frames = std::min<std::size_t>(perBatch, static_cast<std::size_t>(left));
                if (!SendExactly(m_stream.Get(), batch.data(), frames * frame)) return "failed";
                left -= static_cast<long>(frames);
            }
            return "ok";
        }
        if (command.rfind("delay ", 0) == 0) {
            g_answerDelayUs = std::atol(command.c_str() + 6);
            return "ok";
        }
        if (command == "heap") return std::to_string(mallinfo2().uordblks);
        return "unknown";
    }

    bool ReadLine(std::string& line) {
        line.clear();
        char c;
        for (;;) {
            const ssize_t n = ::read(m_control, &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            if (c == '\n') return true;
            line.push_back(c);
        }
    }
    void Answer(const std::string& text) {
        const std::string line = text + "\n";
        if (!SendExactly(m_control, reinterpret_cast<const std::uint8_t*>(line.data()), line.size())) std::_Exit(1);
    }

    int m_control;
    Paths m_paths;
    Sessions m_sessions;
    Server m_server;
    UniqueFd m_rawListener, m_streamListener, m_raw, m_stream;
    std::thread m_rawPeer;
};

// ------------------------------------------------------------------------------ the client side

// The service process, seen from the client: started by fork before this process has any thread.
class Service {
public:
    explicit Service(const Paths& paths) {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) Fail("no socket pair");
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid < 0) Fail("cannot fork");
        if (m_pid == 0) {
            ::close(fds[0]);
            int rc;
            {
                ServiceSide side(fds[1], paths);
                rc = side.Run();
            }
            std::_Exit(rc);
        }
        ::close(fds[1]);
        m_control.Reset(fds[0]);
        if (Ask("") != "ready") Fail("the service side did not start");
    }
    ~Service() {
        Ask("quit");
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }

    pid_t Pid() const { return m_pid; }

    // Sends a command (none when empty) and waits for its one-line answer.
    std::string Ask(const std::string& command) {
        if (!command.empty()) {
            const std::string line = command + "\n";
            if (!SendExactly(m_control.Get(), reinterpret_cast<const std::uint8_t*>(line.data()), line.size()))
                Fail("the service side went away");
        }
        std::string answer;
        char c;
        while (ReadExactly(m_control.Get(), reinterpret_cast<std::uint8_t*>(&c), 1) && c != '\n') answer.push_back(c);
        return answer;
    }
    void Must(const std::string& command) {
        if (Ask(command) != "ok") Fail("the service side failed: " + command);
    }

private:
    pid_t m_pid = -1;
    UniqueFd m_control;
};

class CountingReceiver final : public CountedObject<vul::IRemoteEventsReceiver> {
public:
    result_t OnMessageReceive(const vul::Event&) override {
        if (m_count.fetch_add(1) + 1 == m_target.load()) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done.notify_all();
        }
        return oxa::sOk;
    }
    result_t GetReceiverName(oxa::types::string16_t& name) const override {
        name = oxa::types::string16_t(u"bench");
        return oxa::sOk;
    }
    void Expect(long count) {
        m_count = 0;
        m_target = count;
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [&] { return m_count.load() >= m_target.load(); });
    }

private:
    std::atomic<long> m_count{0}, m_target{0};
    std::mutex m_mutex;
    std::condition_variable m_done;
};

// The client end of the raw stream: a reader thread that takes whatever arrives, 64 KiB at a time
// as the remoting's client reader does, and counts the bytes.
class RawStreamReader {
public:
    explicit RawStreamReader(UniqueFd fd) : m_fd(std::move(fd)) {
        m_thread = std::thread([this] {
            std::vector<std::uint8_t> buffer(64 * 1024);
            for (;;) {
                const ssize_t n = ::recv(m_fd.Get(), buffer.data(), buffer.size(), 0);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                const long before = m_bytes.fetch_add(n);
                if (before < m_target.load() && before + n >= m_target.load()) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_done.notify_all();
                }
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ended = true;
            m_done.notify_all();
        });
    }
    ~RawStreamReader() {
        ::shutdown(m_fd.Get(), SHUT_RDWR);
        m_thread.join();
    }
    void Expect(long bytes) {
        m_bytes = 0;
        m_target = bytes;
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [&] { return m_ended || m_bytes.load() >= m_target.load(); });
        if (m_bytes.load() < m_target.load()) Fail("the raw stream ended early");
    }

private:
    UniqueFd m_fd;
    std::atomic<long> m_bytes{0}, m_target{0};
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_ended = false;
    std::thread m_thread;
};

struct Sample {
    double wall = 0, clientCpu = 0, serviceCpu = 0;  // nanoseconds per call or event
};

Sample Measure(pid_t service, long count, const std::function<void()>& run) {
    const std::int64_t client0 = mivo::bench::ProcessCpuNs(), service0 = mivo::bench::ProcessCpuNs(service);
    const auto start = std::chrono::steady_clock::now();
    run();
    const auto end = std::chrono::steady_clock::now();
    const std::int64_t client1 = mivo::bench::ProcessCpuNs(), service1 = mivo::bench::ProcessCpuNs(service);
    if (client0 < 0 || service0 < 0 || client1 < 0 || service1 < 0) Fail("cannot read the CPU clocks");
    Sample s;
    s.wall = std::chrono::duration<double, std::nano>(end - start).count() / count;
    s.clientCpu = static_cast<double>(client1 - client0) / count;
    s.serviceCpu = static_cast<double>(service1 - service0) / count;
    return s;
}

struct Comparison {
    PairedFigure wall, clientCpu, serviceCpu, cpu;
    void Add(const Sample& raw, const Sample& remote) {
        wall.Add(raw.wall, remote.wall);
        clientCpu.Add(raw.clientCpu, remote.clientCpu);
        serviceCpu.Add(raw.serviceCpu, remote.serviceCpu);
        cpu.Add(raw.clientCpu + raw.serviceCpu, remote.clientCpu + remote.serviceCpu);
    }
};

// Runs `pairs` interleaved pairs after one unmeasured run of each side.
Comparison RunPairs(pid_t service, int pairs, long count, const std::function<void()>& raw,
                    const std::function<void()>& remote) {
    raw();
    remote();
    Comparison c;
    for (int i = 0; i < pairs; ++i) {
        Sample r, m;
        if (mivo::bench::BaselineFirst(i)) {
            r = Measure(service, count, raw);
            m = Measure(service, count, remote);
        } else {
            m = Measure(service, count, remote);
            r = Measure(service, count, raw);
        }
        c.Add(r, m);
    }
    return c;
}

void PrintComparison(const char* title, const char* unit, const Comparison& c, double wallTarget, double cpuTarget) {
    std::printf("\n%s, %zu interleaved pairs, per %s (median of the runs):\n", title, c.wall.Pairs(), unit);
    std::printf("  %-10s %12s %12s %12s %12s\n", "", "wall", "client CPU", "service CPU", "CPU together");
    auto row = [&](const char* name, Spread (PairedFigure::*side)() const) {
        std::printf("  %-10s %9.0f ns %9.0f ns %9.0f ns %9.0f ns\n", name, (c.wall.*side)().median,
                    (c.clientCpu.*side)().median, (c.serviceCpu.*side)().median, (c.cpu.*side)().median);
    };
    row("raw", &PairedFigure::Baseline);
    row("remoting", &PairedFigure::Measured);
    std::printf("  remoting / raw:\n");
    std::printf("    wall          %s\n", (wallTarget > 0 ? mivo::bench::FormatRatioAgainst(c.wall.Ratio(), wallTarget)
                                                          : mivo::bench::FormatRatio(c.wall.Ratio()))
                                              .c_str());
    std::printf("    CPU together  %s\n", (cpuTarget > 0 ? mivo::bench::FormatRatioAgainst(c.cpu.Ratio(), cpuTarget)
                                                         : mivo::bench::FormatRatio(c.cpu.Ratio()))
                                              .c_str());
    std::printf("    client CPU    %s\n", mivo::bench::FormatRatio(c.clientCpu.Ratio()).c_str());
    std::printf("    service CPU   %s\n", mivo::bench::FormatRatio(c.serviceCpu.Ratio()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const int pairs = static_cast<int>(mivo::bench::PositiveOption(argc, argv, "--pairs", 15));
    const long calls = mivo::bench::PositiveOption(argc, argv, "--calls", 20000);
    const long events = mivo::bench::PositiveOption(argc, argv, "--events", 20000);
    const long slowUs = mivo::bench::PositiveOption(argc, argv, "--slow-us", 1000);

    char pattern[] = "/tmp/mivo-remoting-bench-XXXXXX";
    if (!::mkdtemp(pattern)) Fail("no temporary folder");
    const std::string dir = pattern;
    const Paths paths(dir);
    std::printf("remoting against a raw AF_UNIX socket; service side in a process of its own; load average %s\n",
                mivo::bench::LoadAverage().c_str());

    {
        // Before any thread of this process exists.
        Service service(paths);
        const pid_t servicePid = service.Pid();
        const int clientThreads0 = mivo::bench::ThreadCount(), serviceThreads0 = mivo::bench::ThreadCount(servicePid);

        // The raw ping-pong connection and its answering thread.
        UniqueFd raw;
        if (OXA_FAILED(ConnectUnix(paths.raw, raw))) Fail("cannot connect the raw socket");
        service.Must("raw");
        const int clientThreadsRaw = mivo::bench::ThreadCount(),
                  serviceThreadsRaw = mivo::bench::ThreadCount(servicePid);

        // The remoting connection, its proxies and the subscription.
        oxa::objptr_t<IConnectionFactory> factory;
        factory.Attach(new ConnectionFactory(ClientOptions()));
        ConnectionSettings settings;
        settings.address = oxa::types::string8_t(paths.remote.c_str());
        oxa::objptr_t<IRemoteRpc> rpc;
        oxa::objptr_t<oxa::IServiceLocator> locator;
        oxa::objptr_t<vul::IProductInfoProvider> provider;
        oxa::objptr_t<vul::IEventSubscriber> subscriber;
        if (OXA_FAILED(factory->CreateRemoteRpc(oxa::utils::MakeAnyptr(settings), rpc.TypedRef())) ||
            OXA_FAILED(rpc->GetServiceLocator(locator.TypedRef())) ||
            OXA_FAILED(oxa::GetInterfaceFrom(locator.get(), provider)) ||
            OXA_FAILED(oxa::GetInterfaceFrom(locator.get(), subscriber)))
            Fail("cannot connect the remoting");
        oxa::objptr_t<CountingReceiver> receiver;
        receiver.Attach(new CountingReceiver);
        std::optional<oxa::types::string16_t> errorText;
        if (OXA_FAILED(subscriber->Subscribe(receiver.get(), vul::EventFilter(), errorText))) Fail("cannot subscribe");
        const int clientThreadsRemote = mivo::bench::ThreadCount(),
                  serviceThreadsRemote = mivo::bench::ThreadCount(servicePid);

        // The raw stream and its reader.
        UniqueFd streamFd;
        if (OXA_FAILED(ConnectUnix(paths.stream, streamFd))) Fail("cannot connect the raw stream");
        service.Must("stream");
        RawStreamReader stream(std::move(streamFd));

        auto rawCalls = [&](long count) {
            std::uint8_t out[kCallFrame] = {}, in[kReplyFrame];
            for (long i = 0; i < count; ++i)
                if (!SendExactly(raw.Get(), out, sizeof out) || !ReadExactly(raw.Get(), in, sizeof in))
                    Fail("the raw ping-pong failed");
        };
        auto remoteCalls = [&](long count) {
            for (long i = 0; i < count; ++i) {
                std::uint32_t role = 0;
                if (provider->GetCurrentUserRole(role) != oxa::sOk || role != kRole) Fail("the remote call failed");
            }
        };
        const Comparison roundTrip = RunPairs(
            servicePid, pairs, calls, [&] { rawCalls(calls); }, [&] { remoteCalls(calls); });
        PrintComparison("round trip of GetCurrentUserRole against a raw ping-pong", "call", roundTrip, 2.0, 1.5);

        // As many calls as take about half a second at the service's pace.
        const long slowCalls = std::max(20L, 500000 / slowUs);
        service.Must("delay " + std::to_string(slowUs));
        const Comparison slowTrip = RunPairs(
            servicePid, pairs, slowCalls, [&] { rawCalls(slowCalls); }, [&] { remoteCalls(slowCalls); });
        service.Must("delay 0");
        char slowTitle[160];
        std::snprintf(slowTitle, sizeof slowTitle, "the same, answered after %ld us", slowUs);
        PrintComparison(slowTitle, "call", slowTrip, 0, 0);

        const std::size_t frame = EventFrameSize();
        const std::string count = std::to_string(events);
        const Comparison delivery = RunPairs(
            servicePid, pairs, events,
            [&] {
                stream.Expect(static_cast<long>(frame) * events);
                service.Must("send " + count);
                stream.Wait();
            },
            [&] {
                receiver->Expect(events);
                service.Must("emit " + count);
                receiver->Wait();
            });
        char title[160];
        std::snprintf(title, sizeof title,
                      "event delivery against a raw stream of %zu-byte frames in batches of at most %zu KiB", frame,
                      kBatchBytes / 1024);
        PrintComparison(title, "event", delivery, 0, 0);

        // What a used connection holds: more connections, one call each.
        const std::size_t clientHeap0 = mallinfo2().uordblks;
        const long serviceHeap0 = std::atol(service.Ask("heap").c_str());
        std::vector<std::shared_ptr<ClientConnection>> connections(kMemoryConnections);
        for (auto& c : connections) {
            std::vector<std::uint8_t> outs;
            if (OXA_FAILED(ClientConnection::Open(paths.remote, ClientOptions(), c)) ||
                OXA_FAILED(c->Call(vul::iidProductInfoProvider, 3, {}, outs)))
                Fail("cannot open the extra connections");
        }
        const double clientHeap = (static_cast<double>(mallinfo2().uordblks) - clientHeap0) / kMemoryConnections;
        const double serviceHeap =
            static_cast<double>(std::atol(service.Ask("heap").c_str()) - serviceHeap0) / kMemoryConnections;
        for (auto& c : connections) c->Close();
        connections.clear();

        std::printf("\nper connection, counted in /proc and by the heap:\n");
        std::printf("  threads   raw: client %d, service %d; remoting: client %d, service %d\n",
                    clientThreadsRaw - clientThreads0, serviceThreadsRaw - serviceThreads0,
                    clientThreadsRemote - clientThreadsRaw, serviceThreadsRemote - serviceThreadsRaw);
        std::printf("  heap      remoting: client %.0f bytes, service %.0f bytes (%d connections, one call each)\n",
                    clientHeap, serviceHeap, kMemoryConnections);
        std::printf("load average at the end %s\n", mivo::bench::LoadAverage().c_str());

        subscriber->Unsubscribe(receiver.get());
        subscriber.reset();
        provider.reset();
        locator.reset();
        rpc->Close();
        rpc.reset();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
