// The stand-in service's application-information provider, one per session, and its control
// command:
//   {"cmd":"set-app-info","appInfo":{...},"events":[28,23]}
// changes the parts of the application information given (the form of the world file's
// "appInfo") and then announces each listed event type (an event without fields, as the service
// sends BasesApplied or ApplicationSettingsChanged); "event": 28 announces one. Either part may be
// left out. The answer counts the receivers reached ("delivered").
//   {"cmd":"apply-bases","releaseDate":133444736000000000}
// is what the service does when it applies new databases: they are up to date, released at the date
// given (100-ns ticks since 1601; default now) and updated now, and event 28 BasesApplied goes out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <json/value.h>

#include "platform/include/service/app_info_provider.h"
#include "platform/remoting/counted_object.h"
#include "platform/remoting/unix_socket.h"
#include "platform/service/session_context.h"

namespace mivo::standin {

class EventHub;
class World;

class SessionAppInfoProvider final : public oxa::remoting::CountedObject<vul::IAppInfoProvider> {
public:
    explicit SessionAppInfoProvider(const SessionContext& session) : m_world(session.world), m_peer(session.peer) {}

    // The world's record (the caller's record is replaced whole), or the scripted failure.
    result_t GetAppInfo(vul::AppInfo& appInfo) override;

private:
    World& m_world;
    oxa::remoting::PeerCredentials m_peer;
};

// Event 28 BasesApplied to every receiver that takes it: the databases were applied. How many it
// reached.
std::size_t AnnounceBasesApplied(EventHub& hub);

// The answer of an application-information command; nothing when cmd is not one.
std::optional<Json::Value> AppInfoControl(World& world, EventHub& hub, const std::string& cmd,
                                          const Json::Value& request);

}  // namespace mivo::standin
