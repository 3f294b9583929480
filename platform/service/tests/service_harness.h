// What the tests of the stand-in service share: a unique temporary folder, the service started as a
// real process on a socket inside it, its control channel, and remoting clients of it.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <json/value.h>

#include "oxa/interfaces.h"
#include "platform/include/oxa/remoting.h"
#include "platform/include/service/event_subscriber.h"
#include "platform/include/service/product_info_provider.h"
#include "platform/remoting/client_connection.h"
#include "platform/remoting/counted_object.h"
#include "platform/remoting/unix_socket.h"
#include "platform/remoting/wire.h"
#include "platform/service/testing/standin_process.h"
#include "vul_utils/event.h"

namespace mivo::standin::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

void WriteFile(const std::string& path, const std::string& text);

// The service process of one test (StandinProcess), with its failures reported to the test.
class ServiceProcess {
public:
    // Starts mivo-standin-service on dir/service.sock and waits until it answers.
    // extraEnv entries ("NAME=value") are added to (or replace) the environment.
    explicit ServiceProcess(const TempDir& dir, std::vector<std::string> extraArgs = {},
                            std::vector<std::string> extraEnv = {});
    // Asks the service to quit and expects it to end with 0.
    ~ServiceProcess();

    bool Running() const { return m_process.Running(); }
    const std::string& Socket() const { return m_process.Socket(); }
    pid_t Pid() const { return m_process.Pid(); }

    // One control command; the answer (or {"ok":false} when the channel does not answer).
    Json::Value Control(const Json::Value& request) { return m_process.Control(request); }
    Json::Value Control(const char* cmd);
    // Waits until status satisfies the predicate (up to 20 s); false when it never does.
    template <class Pred>
    bool WaitStatus(Pred pred) {
        for (int i = 0; i < 2000; ++i) {
            const Json::Value status = Control("status");
            if (status.get("ok", false).asBool() && pred(status)) return true;
            Pause(10);
        }
        return false;
    }

    // Asks the service to quit and gives its exit status (as from waitpid), -1 when it did not end.
    int Quit() { return m_process.Quit(); }
    // Sends the signal and gives the exit status.
    int Signal(int number) { return m_process.Signal(number); }
    void Kill() { m_process.Kill(); }

private:
    static void Pause(int ms);
    StandinProcess m_process;
};

// A receiver that records what it is given.
class RecordingReceiver final : public oxa::remoting::CountedObject<vul::IRemoteEventsReceiver> {
public:
    explicit RecordingReceiver(std::u16string name) : m_name(std::move(name)) {}

    result_t OnMessageReceive(const vul::Event& event) override;
    result_t GetReceiverName(oxa::types::string16_t& name) const override;

    // Waits until at least count events arrived (up to 20 s).
    bool WaitForEvents(std::size_t count);
    std::vector<vul::Event> Events();
    std::size_t Count();
    // From now on an event counts as late.
    void SealAfterUnsubscribe() { m_sealed.store(true); }
    std::size_t LateEvents() const { return m_late.load(); }
    int NameRequests() const { return m_nameRequests.load(); }

private:
    std::u16string m_name;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<vul::Event> m_events;
    std::atomic<bool> m_sealed{false};
    std::atomic<std::size_t> m_late{0};
    mutable std::atomic<int> m_nameRequests{0};
};

// A connection of the remoting's own factory to the socket, with its locator.
struct Client {
    explicit Client(const std::string& socket, std::int64_t timeoutMs = 20000);
    ~Client();

    result_t connectResult = oxa::errUnexpected;
    oxa::objptr_t<oxa::remoting::IRemoteRpc> rpc;
    oxa::objptr_t<oxa::IServiceLocator> locator;

    oxa::objptr_t<vul::IProductInfoProvider> ProductInfo();
    oxa::objptr_t<vul::IEventSubscriber> Subscriber();
    result_t Role(std::uint32_t& role);
};

Json::Value EventJson(std::int64_t id, int type);

// A frame of the wire format, made by hand.
std::vector<std::uint8_t> Frame(oxa::remoting::wire::FrameKind kind, std::uint32_t target, std::uint32_t op,
                                std::uint64_t id, const std::vector<std::uint8_t>& payload);
// The client's hello.
std::vector<std::uint8_t> Hello(std::uint32_t version = oxa::remoting::wire::kVersion);

// A raw client speaking the wire format by hand.
struct RawClient {
    explicit RawClient(const std::string& socket);
    void Send(const std::vector<std::uint8_t>& bytes);
    // Reads until the service closes or nothing comes for a while; the bytes received.
    std::vector<std::uint8_t> Drain(int ms = 3000);
    // Sends the hello and reads the service's answer: whether it accepted.
    bool Greet();
    // Waits until the service closes the connection (up to ms): whether it did.
    bool WaitClosed(int ms = 20000);
    oxa::remoting::UniqueFd fd;
};

// The path of libasan when this process runs with it ("" otherwise), to preload before anything
// else in a child that also preloads nss_wrapper.
std::string LoadedAsanRuntime();

}  // namespace mivo::standin::testing
