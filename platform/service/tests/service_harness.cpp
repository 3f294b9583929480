/*
 * Starts the service as a child process in a throwaway folder and talks to it in three ways: JSON
 * commands over its control channel, the remoting's own client, and frames built by hand on a bare
 * socket. A test makes the folder first, then the process, then the clients, and destroys them in
 * the reverse order. Events are recorded under a mutex, with a condition variable to wake a test
 * that waits for them. Constructors report failures without ending the test, so the test itself
 * checks Running() or connectResult before going on.
 */
#include "platform/service/tests/service_harness.h"

#include <link.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>

#include "platform/remoting/codec.h"
#include "platform/remoting/connection_factory.h"
#include "platform/remoting/frame_reader.h"
#include "platform/remoting/unix_socket.h"

namespace mivo::standin::testing {

TempDir::TempDir() {
    // Socket addresses hold at most 107 bytes: a long TMPDIR falls back to /tmp.
    const char* base = std::getenv("TMPDIR");
    // With a base of 47 characters the folder adds 25, "/service.sock" 13 and ".ctl" 4, which
    // makes 89 and stays under the limit.
    const bool usable = base && *base && std::strlen(base) < 48;
    std::string pattern = std::string(usable ? base : "/tmp") + "/mivo-service-test-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a null.
    // When it fails, the path stays empty.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data())) m_path = buffer.data();
}

TempDir::~TempDir() {
    std::error_code ignored;
    // An empty path means that no folder was made. The error code overload keeps a failed removal
    // from throwing out of the destructor.
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

void WriteFile(const std::string& path, const std::string& text) {
    // The stream closes on return, so the text is in the file before a process started next reads
    // it.
    std::ofstream out(path, std::ios::trunc);
    out << text;
}

ServiceProcess::ServiceProcess(const TempDir& dir, std::vector<std::string> extraArgs,
                               std::vector<std::string> extraEnv) {
    // ASSERT cannot be used in a constructor, so a failed start is only recorded here and the test
    // has to look at Running().
    if (!m_process.Start(dir.File("service.sock"), extraArgs, extraEnv, dir.File("service.log")))
        ADD_FAILURE() << m_process.Error();
}

ServiceProcess::~ServiceProcess() {
    // A test may already have ended the process with Signal or Kill; then there is no exit status
    // left to judge.
    if (m_process.Running()) {
        const int status = m_process.Quit();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "service exit status " << status;
    }
}

void ServiceProcess::Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

Json::Value ServiceProcess::Control(const char* cmd) {
    Json::Value request(Json::objectValue);
    request["cmd"] = cmd;
    return Control(request);
}

result_t RecordingReceiver::OnMessageReceive(const vul::Event& event) {
    // Counted apart from the list, so a test can tell an event that came after the seal from one
    // that came before it.
    if (m_sealed.load()) m_late.fetch_add(1);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
    }
    m_changed.notify_all();
    return oxa::sOk;
}

result_t RecordingReceiver::GetReceiverName(oxa::types::string16_t& name) const {
    m_nameRequests.fetch_add(1);
    name = oxa::types::string16_t(m_name);
    return oxa::sOk;
}

bool RecordingReceiver::WaitForEvents(std::size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate is checked before the first wait, so events that have already arrived count
    // too.
    return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_events.size() >= count; });
}

std::vector<vul::Event> RecordingReceiver::Events() {
    // Copied under the lock, because events may still be arriving on another thread.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

std::size_t RecordingReceiver::Count() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events.size();
}

Client::Client(const std::string& socket, std::int64_t timeoutMs) {
    oxa::remoting::ClientOptions options;
    options.callTimeoutMs = timeoutMs;
    oxa::objptr_t<oxa::remoting::IConnectionFactory> factory;
    factory.Attach(new oxa::remoting::ConnectionFactory(options));
    oxa::remoting::ConnectionSettings settings;
    settings.address = oxa::types::string8_t(socket.c_str());
    connectResult = factory->CreateRemoteRpc(oxa::utils::MakeAnyptr(settings), rpc.TypedRef());
    // Runs only after a successful connect, so connectResult keeps the first error and the locator
    // stays empty.
    if (OXA_SUCCEEDED(connectResult)) connectResult = rpc->GetServiceLocator(locator.TypedRef());
}

Client::~Client() {
    // The locator is let go before the connection it came from is closed.
    locator.reset();
    if (rpc) rpc->Close();
}

oxa::objptr_t<vul::IProductInfoProvider> Client::ProductInfo() {
    oxa::objptr_t<vul::IProductInfoProvider> out;
    if (locator) oxa::GetInterfaceFrom(locator.get(), out);
    return out;
}

oxa::objptr_t<vul::IEventSubscriber> Client::Subscriber() {
    oxa::objptr_t<vul::IEventSubscriber> out;
    if (locator) oxa::GetInterfaceFrom(locator.get(), out);
    return out;
}

result_t Client::Role(std::uint32_t& role) {
    auto provider = ProductInfo();
    // The caller's role keeps its value on this path, which is why tests preset one that cannot
    // pass for an answer.
    if (!provider) return oxa::errNotFound;
    return provider->GetCurrentUserRole(role);
}

Json::Value EventJson(std::int64_t id, int type) {
    Json::Value event(Json::objectValue);
    event["id"] = Json::Int64(id);
    event["type"] = type;
    return event;
}

std::vector<std::uint8_t> Frame(oxa::remoting::wire::FrameKind kind, std::uint32_t target, std::uint32_t op,
                                std::uint64_t id, const std::vector<std::uint8_t>& payload) {
    namespace wire = oxa::remoting::wire;
    wire::FrameHeader h;
    h.kind = kind;
    h.target = target;
    h.operation = op;
    h.requestId = id;
    // The length counts the payload alone: 8 payload bytes give a frame of kHeaderSize + 8.
    h.length = static_cast<std::uint32_t>(payload.size());
    std::vector<std::uint8_t> bytes(wire::kHeaderSize);
    wire::EncodeHeader(h, bytes.data());
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

std::vector<std::uint8_t> Hello(std::uint32_t version) {
    oxa::remoting::Writer w;
    w.U32(oxa::remoting::wire::kMagic);
    w.U32(version);
    return Frame(oxa::remoting::wire::FrameKind::Hello, 0, 0, 0, w.Bytes());
}

RawClient::RawClient(const std::string& socket) { EXPECT_EQ(oxa::remoting::ConnectUnix(socket, fd), 0); }

void RawClient::Send(const std::vector<std::uint8_t>& bytes) {
    oxa::remoting::WriteAll(fd.Get(), bytes.data(), bytes.size(), oxa::remoting::DeadlineAfter(5000));
}

std::vector<std::uint8_t> RawClient::Drain(int ms) {
    std::vector<std::uint8_t> got;
    std::uint8_t buffer[4096];
    // The deadline is made anew on each pass, so ms limits the silence between two reads, not the
    // whole time.
    while (oxa::remoting::WaitReadable(fd.Get(), oxa::remoting::DeadlineAfter(ms)) > 0) {
        const ssize_t n = ::recv(fd.Get(), buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        got.insert(got.end(), buffer, buffer + n);
    }
    return got;
}

bool RawClient::Greet() {
    Send(Hello());
    oxa::remoting::FrameReader reader;
    oxa::remoting::Frame frame;
    std::uint8_t buffer[256];
    while (oxa::remoting::WaitReadable(fd.Get(), oxa::remoting::DeadlineAfter(20000)) > 0) {
        const ssize_t n = ::recv(fd.Get(), buffer, sizeof(buffer), 0);
        if (n <= 0) return false;
        reader.Feed(buffer, static_cast<std::size_t>(n));
        // One read may bring just part of a frame; the reader keeps the bytes and the loop goes
        // on.
        if (reader.Next(frame) != oxa::remoting::FrameReader::Status::Frame) continue;
        oxa::remoting::Reader in(frame.payload);
        std::uint32_t magic = 0, version = 0;
        std::int32_t result = -1;
        // The && chain fixes the reading order: magic, version, then the result, which must be 0.
        return frame.header.kind == oxa::remoting::wire::FrameKind::Hello && in.U32(magic) && in.U32(version) &&
               in.I32(result) && result == 0;
    }
    return false;
}

bool RawClient::WaitClosed(int ms) {
    const auto deadline = oxa::remoting::DeadlineAfter(ms);
    std::uint8_t buffer[4096];
    while (oxa::remoting::WaitReadable(fd.Get(), deadline) > 0) {
        const ssize_t n = ::recv(fd.Get(), buffer, sizeof(buffer), 0);
        // A read of 0 is an orderly close, and an error other than EINTR, such as a reset, counts
        // as closed as well. Data that still arrives is dropped, and the single deadline covers
        // the whole wait.
        if (n == 0 || (n < 0 && errno != EINTR)) return true;
    }
    return false;
}

std::string LoadedAsanRuntime() {
    std::string found;
    // The callback captures nothing, so the result goes out through the data pointer. Returning 1
    // ends the walk at the first match.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const char* name = info->dlpi_name;
            if (name != nullptr && std::strstr(name, "libasan.so") != nullptr) {
                *static_cast<std::string*>(data) = name;
                return 1;
            }
            return 0;
        },
        &found);
    return found;
}

}  // namespace mivo::standin::testing
