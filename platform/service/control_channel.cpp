/*
 * Accepts clients on a local socket and gives each a thread that turns the lines it sends into
 * calls of the handler and writes back the replies. Start sets up the listener and a wake pipe
 * before it launches the accept thread, which reads both without a lock. That thread adds entries
 * to m_clients; Stop wakes and ends it first, and only then goes through the list. Handler calls
 * for different clients can run at the same time, as no lock is held around them.
 */
#include "platform/service/control_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <json/reader.h>
#include <json/writer.h>

namespace mivo::standin {

using oxa::remoting::UniqueFd;

result_t ControlChannel::Start(const std::string& path) {
    UniqueFd listener;
    const result_t listening = oxa::remoting::ListenUnix(path, 0600, listener);
    if (OXA_FAILED(listening)) return listening;
    int fds[2];
    // Non-blocking, so that the write in Stop cannot hang.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::unlink(path.c_str());
        return oxa::remoting::ResultFromErrno(errno);
    }
    m_wakeRead.Reset(fds[0]);
    m_wakeWrite.Reset(fds[1]);
    m_path = path;
    m_listener = std::move(listener);
    m_acceptor = std::thread([this] { AcceptLoop(); });
    return oxa::sOk;
}

void ControlChannel::Stop() {
    // Not joinable means never started or already stopped, so the destructor can call Stop again
    // after an explicit one.
    if (!m_acceptor.joinable()) return;
    m_stopping.store(true);
    // The flag is set before the byte is written, so the loop sees it as soon as poll returns.
    // Nobody reads the byte.
    const char wake = 1;
    (void)!::write(m_wakeWrite.Get(), &wake, 1);
    if (m_acceptor.get_id() == std::this_thread::get_id())
        m_acceptor.detach();
    else
        m_acceptor.join();
    struct stat st;
    if (::lstat(m_path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(m_path.c_str());
    m_listener.Reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Reading only: a client whose command stopped the service still gets its answer.
    for (Client& client : m_clients) ::shutdown(client.fd.Get(), SHUT_RD);
    for (Client& client : m_clients) {
        if (!client.thread.joinable()) continue;
        // A quit command arrives on one of these threads: that one is left to finish by itself.
        if (client.thread.get_id() == std::this_thread::get_id())
            client.thread.detach();
        else
            client.thread.join();
    }
}

void ControlChannel::AcceptLoop() {
    while (!m_stopping.load()) {
        pollfd fds[2] = {{m_listener.Get(), POLLIN, 0}, {m_wakeRead.Get(), POLLIN, 0}};
        if (::poll(fds, 2, 500) <= 0 || m_stopping.load()) continue;
        if (!(fds[0].revents & POLLIN)) continue;
        UniqueFd fd(oxa::remoting::AcceptClient(m_listener.Get(), m_wakeRead.Get()));
        if (!fd) continue;
        oxa::remoting::PeerCredentials peer;
        if (OXA_FAILED(oxa::remoting::GetPeerCredentials(fd.Get(), peer))) continue;
        if (peer.uid != ::geteuid() && peer.uid != 0) continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        // Finished clients are collected only when a new one arrives, or in Stop. The join is
        // short, as done is the last thing a client's thread sets.
        for (auto it = m_clients.begin(); it != m_clients.end();) {
            if (it->done.load()) {
                it->thread.join();
                it = m_clients.erase(it);
            } else {
                ++it;
            }
        }
        // The thread keeps a reference to its entry: a std::list leaves it in place when others
        // are added or erased.
        m_clients.emplace_back();
        Client& client = m_clients.back();
        client.fd = std::move(fd);
        const int raw = client.fd.Get();
        client.thread = std::thread([this, raw, &client] {
            Serve(raw);
            client.done.store(true);
        });
    }
}

void ControlChannel::Serve(int fd) {
    std::string pending;
    char buffer[4096];
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n == 0) return;
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        if (pending.size() > (16u << 20)) return;
        std::size_t end;
        // One recv may bring several requests or part of one. From {"a":1}\n{"b" the first seven
        // bytes are served, eight are erased, and {"b" waits for more.
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            Json::Value request, reply;
            Json::CharReaderBuilder builder;
            std::string errors;
            std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            if (!reader->parse(line.data(), line.data() + line.size(), &request, &errors) || !request.isObject()) {
                reply["ok"] = false;
                reply["error"] = "a request is one JSON object per line";
            } else {
                reply = m_handler(request);
            }
            const std::string text = Json::writeString(writer, reply) + "\n";
            // A client that does not take its reply within 10000 ms loses the connection, which
            // also bounds how long Stop waits for this write.
            if (OXA_FAILED(oxa::remoting::WriteAll(fd, reinterpret_cast<const std::uint8_t*>(text.data()),
                                                   text.size(), oxa::remoting::DeadlineAfter(10000))))
                return;
        }
    }
}

}  // namespace mivo::standin
