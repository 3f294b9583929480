/*
 * Answers a session's request for the application information and carries out the control commands
 * that change it. Both sides work on the record kept by the world: the provider reads it and
 * journals the call, while the commands merge their JSON into it and then send events through the
 * hub. The change comes before the announcement, so a receiver that reacts by asking for the
 * information finds the new values.
 */
#include "platform/service/app_info_services.h"

#include <ctime>
#include <vector>

#include "platform/service/event_hub.h"
#include "platform/service/json_values.h"
#include "platform/service/world.h"
#include "vul_utils/app_info.h"
#include "vul_utils/event.h"
#include "vul_utils/event_names.h"

namespace mivo::standin {

namespace {

// Event types are the product's positive 32-bit numbers.
bool ParseEventTypes(const Json::Value& request, std::vector<std::int32_t>& types, std::string& error) {
    // Both forms are joined into one list, the single event first; duplicates stay, so "event": 28
    // with "events": [28, 23] announces 28 twice.
    Json::Value list(Json::arrayValue);
    if (request.isMember("event")) list.append(request["event"]);
    if (request.isMember("events")) {
        if (!request["events"].isArray()) {
            error = "\"events\" must list event types";
            return false;
        }
        for (const Json::Value& type : request["events"]) list.append(type);
    }
    for (const Json::Value& type : list) {
        if (!type.isInt() || type.asInt() < 0) {
            error = "an event type must be a number from 0";
            return false;
        }
        types.push_back(type.asInt());
    }
    return true;
}

// Ticks since 1601 of now.
std::int64_t NowTicks() {
    constexpr std::int64_t kTicks1601To1970 = 116444736000000000LL;
    // Whole seconds times 10,000,000 plus the distance between the epochs: 1577836800 becomes
    // 132223104000000000.
    return static_cast<std::int64_t>(std::time(nullptr)) * 10000000LL + kTicks1601To1970;
}

Json::Value ApplyBases(World& world, EventHub& hub, const Json::Value& request) {
    const std::int64_t now = NowTicks();
    const Json::Value releaseDate = request.get("releaseDate", Json::Value(static_cast<Json::Int64>(now)));
    if (!releaseDate.isInt64()) return ControlReply(false, "\"releaseDate\" must be ticks since 1601");
    Json::Value bases(Json::objectValue);
    bases["basesState"] = 1;
    bases["basesReleaseDate"] = releaseDate;
    bases["lastUpdateTime"] = static_cast<Json::Int64>(now);
    std::string error;
    // Merging leaves the parts not named here, such as the components, as they are.
    if (!world.AppInformation().Merge(bases, error)) return ControlReply(false, error);
    Json::Value reply = ControlReply(true);
    reply["delivered"] = static_cast<Json::UInt64>(AnnounceBasesApplied(hub));
    return reply;
}

}  // namespace

std::size_t AnnounceBasesApplied(EventHub& hub) {
    vul::Event event;
    event.type = vul::types::EventName::BasesApplied;
    event.date = static_cast<std::int64_t>(std::time(nullptr));
    return hub.Emit(event);
}

result_t SessionAppInfoProvider::GetAppInfo(vul::AppInfo& appInfo) {
    const result_t result = m_world.AppInformation().Read(appInfo);
    Json::Value outs(Json::objectValue);
    // On failure the caller's record was not filled, so nothing from it goes into the journal; the
    // call itself is journalled either way.
    if (OXA_SUCCEEDED(result)) {
        outs["basesState"] = appInfo.GetDatabasesState();
        outs["oasEnabled"] = appInfo.isOASEnabled();
    }
    m_world.Journal(m_peer, "IAppInfoProvider.GetAppInfo", Json::Value(Json::objectValue), result, outs);
    return result;
}

std::optional<Json::Value> AppInfoControl(World& world, EventHub& hub, const std::string& cmd,
                                          const Json::Value& request) {
    if (cmd == "apply-bases") return ApplyBases(world, hub, request);
    // An empty optional tells the caller that the command is not one of these, unlike a reply that
    // reports a failure.
    if (cmd != "set-app-info") return std::nullopt;
    std::string error;
    std::vector<std::int32_t> types;
    // Everything is checked before anything changes.
    if (!ParseEventTypes(request, types, error)) return ControlReply(false, error);
    // Merge is the first step that changes anything, so it must follow the parsing of the events;
    // a bad part makes it fail without changing the record.
    if (request.isMember("appInfo") && !world.AppInformation().Merge(request["appInfo"], error))
        return ControlReply(false, error);
    std::uint64_t delivered = 0;
    for (std::int32_t type : types) {
        vul::Event event;
        event.type = static_cast<vul::types::EventName::Type>(type);
        event.date = static_cast<std::int64_t>(std::time(nullptr));
        // The sum is over events, so a receiver that takes two of them counts twice.
        delivered += hub.Emit(event);
    }
    Json::Value reply = ControlReply(true);
    reply["delivered"] = static_cast<Json::UInt64>(delivered);
    return reply;
}

}  // namespace mivo::standin
