/*
 * Puts the service together, runs it and carries out its control commands. Start brings up the
 * world, the task thread, the client server and the control channel in that order, and undoes the
 * earlier steps when a later one fails. Clients get sessions over one shared world and hub, so a
 * control command that changes either is seen by those already connected. Quitting only raises a
 * flag that WaitForQuit blocks on; the shutdown itself is done by Stop, which the destructor calls
 * as well.
 */
#include "platform/service/standin_service.h"

#include <cstdio>

#include "platform/service/event_json.h"
#include "platform/service/json_values.h"
#include "platform/service/served_interfaces.h"
#include "platform/service/session_locator.h"
#include "platform/service/session_settings_services.h"

namespace mivo::standin {

StandinService::StandinService(const ServiceOptions& options)
    : m_options(options),
      m_world(options.worldFile, options.journalFile, options.eventsFile),
      m_server(*this, options.server) {
    // The hub gets a pointer into m_world. As m_world is declared before m_hub, it is destroyed
    // after it, and the pointer stays good for the hub's whole life.
    m_hub.SetStore(&m_world.Events());
}

// The task thread uses the world and the hub, so it has to end before the members are destroyed.
StandinService::~StandinService() { Stop(); }

bool StandinService::Start(std::string& error) {
    if (!m_world.Load(error)) return false;
    // Runs before the server listens, so that a command from the very first client already finds a
    // thread to announce it.
    m_tasks.Start();
    const result_t started = m_server.Start(m_options.socketPath);
    if (OXA_FAILED(started)) {
        error = "cannot listen at " + m_options.socketPath + ": " + HexCode(static_cast<std::uint32_t>(started));
        m_tasks.Stop();
        return false;
    }
    if (m_options.controlChannel) {
        // The handler captures this and reaches the server and the world, which is why the channel
        // starts last and is stopped first.
        m_control = std::make_unique<ControlChannel>([this](const Json::Value& request) { return Control(request); });
        // The channel's path follows the server's: "/run/x.sock" gives "/run/x.sock.ctl".
        const std::string path = m_options.socketPath + ".ctl";
        const result_t control = m_control->Start(path);
        if (OXA_FAILED(control)) {
            // The server is already listening at this point, so it is stopped before the task
            // thread that its clients' commands rely on.
            m_server.Stop();
            m_tasks.Stop();
            m_control.reset();
            error = "cannot listen at " + path + ": " + HexCode(static_cast<std::uint32_t>(control));
            return false;
        }
    }
    return true;
}

// The order matters: first no more control commands, then no more client calls, then the task
// thread, whose Stop still publishes what is queued. The hub is cleared only after that, or those
// last events would find no receivers.
void StandinService::Stop() {
    if (m_control) m_control->Stop();
    m_server.Stop();
    m_tasks.Stop();
    m_hub.Clear();
    // Leaves no channel behind, so a second Stop, such as the destructor's, skips it.
    m_control.reset();
}

void StandinService::RequestQuit() {
    {
        // Setting the flag under the mutex keeps a waiter from missing the notice between its
        // check and its sleep. The flag is not lowered again, so a request made before WaitForQuit
        // makes that return at once.
        std::lock_guard<std::mutex> lock(m_quitMutex);
        m_quit = true;
    }
    m_quitChanged.notify_all();
}

void StandinService::WaitForQuit() {
    std::unique_lock<std::mutex> lock(m_quitMutex);
    m_quitChanged.wait(lock, [&] { return m_quit; });
}

oxa::objptr_t<oxa::IServiceLocator> StandinService::CreateSession(const oxa::remoting::PeerCredentials& peer) {
    oxa::objptr_t<oxa::IServiceLocator> session;
    // Sessions differ only in their peer; the world and the hub are the service's own and are
    // shared by all of them.
    session.Attach(new SessionLocator(SessionContext{m_world, m_hub, peer}));
    return session;
}

void StandinService::ConnectionsRefused(const oxa::remoting::PeerCredentials& peer, std::size_t held) {
    std::fprintf(stderr, "mivo-standin-service: refusing connections of uid %u (pid %d): it holds %zu\n",
                 static_cast<unsigned>(peer.uid), static_cast<int>(peer.pid), held);
}

namespace {

Json::Value Ok() { return ControlReply(true); }
Json::Value Error(const std::string& text) { return ControlReply(false, text); }

}  // namespace

Json::Value StandinService::Control(const Json::Value& request) {
    const std::string cmd = request.get("cmd", "").asString();
    try {
        if (cmd == "ping") return Ok();
        // The parts are asked in turn and the first reply wins; an empty optional passes the
        // command on. They come before the commands below, so a part that answers one of those
        // names would hide it.
        for (const PartControl* part = PartControlsBegin(); part != PartControlsEnd(); ++part)
            if (std::optional<Json::Value> reply = (*part)(m_world, m_hub, cmd, request)) return *reply;
        if (cmd == "set-role") {
            std::optional<std::uint32_t> uid, role;
            if (request.isMember("uid")) {
                if (!request["uid"].isUInt()) return Error("\"uid\" must be an unsigned number");
                uid = request["uid"].asUInt();
            }
            // A missing member of a const object reads as null in jsoncpp, so leaving out "role"
            // is the same as giving null: the role stays empty.
            const Json::Value& value = request["role"];
            if (!value.isNull()) {
                if (!value.isUInt()) return Error("\"role\" must be an unsigned number or null");
                role = value.asUInt();
            }
            m_world.SetRole(uid, role);
            return Ok();
        }
        if (cmd == "set-policy" || cmd == "set-rights" || cmd == "set-settings") {
            // {"cmd":"set-policy","policy":{...}|null}, {"cmd":"set-rights","rights":{...}},
            // {"cmd":"set-settings","settings":{"UseTAV":"Basic"}}: the forms of the world file.
            std::string error;
            // The setter returns false with its reason in error, and then nothing is announced.
            const bool done = cmd == "set-policy"   ? m_world.SetPolicy(request["policy"], error)
                              : cmd == "set-rights" ? m_world.SetRights(request["rights"], error)
                                                    : m_world.SetSettings(request["settings"], error);
            if (!done) return Error(error);
            // Changed settings are announced as the service announces its own ("event": false: not).
            if (cmd == "set-settings" && request.get("event", true).asBool()) AnnounceSettingsChanged(m_hub);
            return Ok();
        }
        if (cmd == "emit") {
            // "count" emits that many copies, their ids counting up from the event's own (or, for
            // an event without one, each the storage's next).
            const vul::Event event = EventFromJson(request["event"]);
            const Json::Value count = request.get("count", 1);
            // isUInt also turns down negative numbers, fractions and strings, so the conversion
            // after it cannot throw.
            if (!count.isUInt() || count.asUInt() == 0 || count.asUInt() > 1000000)
                return Error("\"count\" must be a number from 1 to 1000000");
            std::uint64_t delivered = 0;
            vul::Event copy;
            for (Json::UInt i = 0; i < count.asUInt(); ++i) {
                // Each round starts from the original event, so an id filled in for one copy does
                // not carry over to the next.
                copy = event;
                // An event with id 100 and a count of 3 goes out as 100, 101 and 102.
                if (event.id != 0) copy.id = event.id + static_cast<vul::Event::IdType>(i);
                std::size_t reached = 0;
                std::string error;
                // A failure ends the run, but the copies already published stay published.
                if (!m_hub.Publish(copy, reached, error)) return Error(error);
                // Counts deliveries, not events: 3 copies that reach 2 receivers each make 6.
                delivered += reached;
            }
            Json::Value reply = Ok();
            reply["delivered"] = static_cast<Json::UInt64>(delivered);
            reply["lastId"] = static_cast<Json::Int64>(copy.id);
            return reply;
        }
        if (cmd == "drop") {
            m_server.DropAll();
            return Ok();
        }
        if (cmd == "hang") {
            m_server.SetAnswering(false);
            return Ok();
        }
        if (cmd == "resume") {
            m_server.SetAnswering(true);
            return Ok();
        }
        if (cmd == "journal") {
            Json::Value reply = Ok();
            reply["journal"] = m_world.JournalEntries();
            // Cleared only after the entries are in the reply, so the caller still gets them.
            if (request.get("clear", false).asBool()) m_world.ClearJournal();
            return reply;
        }
        if (cmd == "status") {
            Json::Value reply = Ok();
            reply["connections"] = static_cast<Json::UInt64>(m_server.ConnectionCount());
            reply["answering"] = m_server.Answering();
            reply["refusedConnections"] = static_cast<Json::UInt64>(m_server.RefusedCount());
            reply["subscriptions"] = m_hub.Describe();
            reply["journal"] = m_world.JournalStatus();
            reply["world"] = m_world.Describe();
            return reply;
        }
        if (cmd == "reset") {
            // Undoes an earlier "hang" as well. Neither the connections nor the hub are touched
            // here.
            m_server.SetAnswering(true);
            m_world.Reset();
            return Ok();
        }
        if (cmd == "quit") {
            // Stop is not called here, because it would stop the very channel that still has to
            // send this reply.
            RequestQuit();
            return Ok();
        }
        return Error("unknown command \"" + cmd + "\"");
    } catch (const std::exception& e) {
        // A value of the wrong type makes jsoncpp throw, for instance an object where a string is
        // read; the caller then gets an error reply with that text.
        return Error(e.what());
    }
}

}  // namespace mivo::standin
