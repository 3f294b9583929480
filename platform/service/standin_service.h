// The stand-in protection service: the remoting server on its socket, the world it serves, the
// event hub and the control channel at PATH.ctl.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include <json/value.h>

#include "platform/remoting/server.h"
#include "platform/service/control_channel.h"
#include "platform/service/event_hub.h"
#include "platform/service/task_runner.h"
#include "platform/service/world.h"

namespace mivo::standin {

struct ServiceOptions {
    std::string socketPath;
    std::string worldFile;
    std::string journalFile;
    std::string eventsFile;  // the event storage's file; empty: in memory
    oxa::remoting::ServerOptions server;
    bool controlChannel = true;
};

class StandinService final : public oxa::remoting::ISessionFactory {
public:
    explicit StandinService(const ServiceOptions& options);
    ~StandinService() override;

    // Loads the world and starts serving; false with a reason.
    bool Start(std::string& error);
    void Stop();

    // Blocks until a quit command arrives (or RequestQuit is called).
    void WaitForQuit();
    void RequestQuit();

    // One control command (the JSON of the control channel) and its answer.
    Json::Value Control(const Json::Value& request);

    World& GetWorld() noexcept { return m_world; }
    EventHub& Hub() noexcept { return m_hub; }
    oxa::remoting::Server& GetServer() noexcept { return m_server; }

    oxa::objptr_t<oxa::IServiceLocator> CreateSession(const oxa::remoting::PeerCredentials& peer) override;
    // Traced on the standard error.
    void ConnectionsRefused(const oxa::remoting::PeerCredentials& peer, std::size_t held) override;

private:
    ServiceOptions m_options;
    World m_world;
    EventHub m_hub;
    TaskRunner m_tasks{m_world, m_hub};
    oxa::remoting::Server m_server;
    std::unique_ptr<ControlChannel> m_control;
    std::mutex m_quitMutex;
    std::condition_variable m_quitChanged;
    bool m_quit = false;
};

}  // namespace mivo::standin
