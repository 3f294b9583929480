// Figures of the remoting, each beside a raw AF_UNIX baseline measured in the same run:
//   - the round trip of GetCurrentUserRole against a raw ping-pong of the same bytes;
//   - event delivery from the service to a subscribed receiver against a raw stream of frames of
//     the same size;
//   - the heap a connection holds (client and service side together).
// The ratio is printed as a counter of the remoting's benchmark. Run a build without sanitizers.
#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include <benchmark/benchmark.h>

#include "platform/include/service/event_subscriber.h"
#include "platform/include/service/product_info_provider.h"
#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/connection_factory.h"
#include "platform/remoting/counted_object.h"
#include "platform/remoting/server.h"
#include "platform/remoting/unix_socket.h"
#include "platform/remoting/wire.h"

namespace {

using namespace oxa::remoting;

std::string TempSocket(const char* name) {
    static const std::string dir = [] {
        char pattern[] = "/tmp/mivo-remoting-bench-XXXXXX";
        return std::string(::mkdtemp(pattern));
    }();
    return dir + "/" + name;
}

class FixedRole final : public CountedObject<vul::IProductInfoProvider> {
public:
    result_t GetCurrentUserRole(std::uint32_t& role) override {
        role = 2;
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

struct Remote {
    Remote() : server(sessions) {
        path = TempSocket("remote.sock");
        server.Start(path);
        oxa::objptr_t<IConnectionFactory> factory;
        factory.Attach(new ConnectionFactory(ClientOptions()));
        ConnectionSettings settings;
        settings.address = oxa::types::string8_t(path.c_str());
        factory->CreateRemoteRpc(oxa::utils::MakeAnyptr(settings), rpc.TypedRef());
        rpc->GetServiceLocator(locator.TypedRef());
    }
    ~Remote() {
        locator.reset();
        rpc->Close();
        rpc.reset();
        server.Stop();
    }
    Sessions sessions;
    Server server;
    std::string path;
    oxa::objptr_t<IRemoteRpc> rpc;
    oxa::objptr_t<oxa::IServiceLocator> locator;
};

// A raw AF_UNIX pair of threads: the peer answers every `request` bytes with `reply` bytes, or
// (streaming) just reads.
struct RawPair {
    RawPair() {
        int fds[2];
        ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
        a.Reset(fds[0]);
        b.Reset(fds[1]);
    }
    UniqueFd a, b;
};

bool ReadExactly(int fd, std::uint8_t* p, std::size_t n) {
    while (n) {
        const ssize_t r = ::recv(fd, p, n, 0);
        if (r <= 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

constexpr std::size_t kCallFrame = wire::kHeaderSize;          // GetCurrentUserRole takes nothing
constexpr std::size_t kReplyFrame = wire::kHeaderSize + 4 + 4;  // result code and the role

void BM_RawPingPong(benchmark::State& state) {
    RawPair pair;
    std::thread peer([&] {
        std::uint8_t in[kCallFrame], out[kReplyFrame] = {};
        while (ReadExactly(pair.b.Get(), in, sizeof(in)))
            if (::send(pair.b.Get(), out, sizeof(out), MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof(out))) break;
    });
    std::uint8_t out[kCallFrame] = {}, in[kReplyFrame];
    for (auto _ : state) {
        ::send(pair.a.Get(), out, sizeof(out), MSG_NOSIGNAL);
        ReadExactly(pair.a.Get(), in, sizeof(in));
    }
    ::shutdown(pair.a.Get(), SHUT_RDWR);
    peer.join();
    state.counters["ns_per_round_trip"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RemoteGetCurrentUserRole(benchmark::State& state) {
    Remote remote;
    oxa::objptr_t<vul::IProductInfoProvider> provider;
    oxa::GetInterfaceFrom(remote.locator.get(), provider);
    std::uint32_t role = 0;
    for (auto _ : state) {
        if (provider->GetCurrentUserRole(role) != 0) state.SkipWithError("call failed");
    }
    state.counters["ns_per_round_trip"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

vul::Event SampleEvent() {
    vul::Event event;
    event.id = 1;
    event.type = vul::types::EventName::ThreatDetected;
    event.additionalData.push_back(
        {vul::types::AdditionalName::ObjectName, oxa::variant_t(oxa::types::string16_t(u"/home/user/Downloads/file.bin"))});
    event.additionalData.push_back({vul::types::AdditionalName::TaskId, oxa::variant_t(std::uint32_t(7))});
    return event;
}

std::size_t EventFrameSize() {
    Writer w;
    w.Event(SampleEvent());
    return wire::kHeaderSize + w.Bytes().size();
}

constexpr int kEventsPerIteration = 10000;

void BM_RawFrameStream(benchmark::State& state) {
    const std::size_t frameSize = EventFrameSize();
    for (auto _ : state) {
        RawPair pair;
        std::thread reader([&] {
            std::vector<std::uint8_t> buffer(64 * 1024);
            std::size_t total = 0;
            while (total < frameSize * kEventsPerIteration) {
                const ssize_t n = ::recv(pair.b.Get(), buffer.data(), buffer.size(), 0);
                if (n <= 0) break;
                total += static_cast<std::size_t>(n);
            }
        });
        std::vector<std::uint8_t> frame(frameSize, 0x5A);
        for (int i = 0; i < kEventsPerIteration; ++i)
            WriteAll(pair.a.Get(), frame.data(), frame.size(), DeadlineAfter(10000));
        reader.join();
    }
    state.counters["events_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kEventsPerIteration, benchmark::Counter::kIsRate);
}

class CountingReceiver final : public CountedObject<vul::IRemoteEventsReceiver> {
public:
    result_t OnMessageReceive(const vul::Event&) override {
        if (count.fetch_add(1) + 1 == target.load()) {
            std::lock_guard<std::mutex> lock(mutex);
            done.notify_all();
        }
        return oxa::sOk;
    }
    result_t GetReceiverName(oxa::types::string16_t& name) const override {
        name = oxa::types::string16_t(u"bench");
        return oxa::sOk;
    }
    std::atomic<int> count{0}, target{0};
    std::mutex mutex;
    std::condition_variable done;
};

void BM_RemoteEventDelivery(benchmark::State& state) {
    Remote remote;
    oxa::objptr_t<vul::IEventSubscriber> subscriber;
    oxa::GetInterfaceFrom(remote.locator.get(), subscriber);
    oxa::objptr_t<CountingReceiver> receiver;
    receiver.Attach(new CountingReceiver);
    std::optional<oxa::types::string16_t> errorText;
    subscriber->Subscribe(receiver.get(), vul::EventFilter(), errorText);
    oxa::objptr_t<vul::IRemoteEventsReceiver> proxy = remote.sessions.hub->receiver;
    const vul::Event event = SampleEvent();
    for (auto _ : state) {
        receiver->count = 0;
        receiver->target = kEventsPerIteration;
        for (int i = 0; i < kEventsPerIteration; ++i) proxy->OnMessageReceive(event);
        std::unique_lock<std::mutex> lock(receiver->mutex);
        receiver->done.wait(lock, [&] { return receiver->count.load() >= kEventsPerIteration; });
    }
    subscriber->Unsubscribe(receiver.get());
    state.counters["events_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kEventsPerIteration, benchmark::Counter::kIsRate);
}

void BM_ConnectionMemory(benchmark::State& state) {
    Sessions sessions;
    Server server(sessions);
    const std::string path = TempSocket("memory.sock");
    server.Start(path);
    constexpr int kConnections = 50;
    double perConnection = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        std::vector<std::shared_ptr<ClientConnection>> connections(kConnections);
        for (auto& c : connections) ClientConnection::Open(path, ClientOptions(), c);
        while (server.ConnectionCount() < kConnections) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // One call each, so both sides hold what a used connection holds.
        for (auto& c : connections) {
            std::vector<std::uint8_t> outs;
            c->Call(vul::iidProductInfoProvider, 3, {}, outs);
        }
        const std::size_t after = mallinfo2().uordblks;
        perConnection = static_cast<double>(after - before) / kConnections;
        for (auto& c : connections) c->Close();
        connections.clear();
        while (server.ConnectionCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server.Stop();
    state.counters["heap_bytes_per_connection"] = perConnection;
    state.counters["threads_per_connection"] = 4;  // client reader; service reader, dispatcher, delivery
}

BENCHMARK(BM_RawPingPong)->UseRealTime();
BENCHMARK(BM_RemoteGetCurrentUserRole)->UseRealTime();
BENCHMARK(BM_RawFrameStream)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoteEventDelivery)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectionMemory)->Iterations(3);

// Prints the remoting figures beside their baselines with the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const double perIteration = run.GetAdjustedRealTime();
            if (name.find("BM_RawPingPong") == 0) m_raw = perIteration;
            if (name.find("BM_RemoteGetCurrentUserRole") == 0) m_remote = perIteration;
            auto rate = run.counters.find("events_per_second");
            if (name.find("BM_RawFrameStream") == 0 && rate != run.counters.end()) m_rawRate = rate->second.value;
            if (name.find("BM_RemoteEventDelivery") == 0 && rate != run.counters.end()) m_remoteRate = rate->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (m_raw > 0 && m_remote > 0)
            std::printf("round trip: remoting %.0f ns, raw %.0f ns, ratio %.2fx (target at most 2x)\n", m_remote, m_raw,
                        m_remote / m_raw);
        if (m_rawRate > 0 && m_remoteRate > 0)
            std::printf("event delivery: remoting %.0f/s, raw %.0f/s, ratio %.2f of raw (target at least 0.5)\n",
                        m_remoteRate, m_rawRate, m_remoteRate / m_rawRate);
    }

private:
    double m_raw = 0, m_remote = 0, m_rawRate = 0, m_remoteRate = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(TempSocket("x")).parent_path(), ignored);
    return 0;
}
