// The control channel of the stand-in service: a Unix socket beside the service's own (PATH.ctl,
// mode 0600) that takes one JSON object per line and answers each with one JSON line. Only the
// service's own user and the superuser may use it: it can change what the service answers.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include <json/value.h>

#include "platform/remoting/unix_socket.h"

namespace mivo::standin {

class ControlChannel {
public:
    using Handler = std::function<Json::Value(const Json::Value& request)>;

    explicit ControlChannel(Handler handler) : m_handler(std::move(handler)) {}
    ~ControlChannel() { Stop(); }

    result_t Start(const std::string& path);
    void Stop();

private:
    void AcceptLoop();
    void Serve(int fd);

    Handler m_handler;
    std::string m_path;
    oxa::remoting::UniqueFd m_listener, m_wakeRead, m_wakeWrite;
    std::thread m_acceptor;
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    struct Client {
        oxa::remoting::UniqueFd fd;
        std::thread thread;
        std::atomic<bool> done{false};
    };
    std::list<Client> m_clients;
};

}  // namespace mivo::standin
