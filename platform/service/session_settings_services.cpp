/*
 * Serves the session's task rights, policy and settings calls from the shared world, and works out
 * a peer's role for these and other session services. Each service method settles its result first
 * and then journals it, whether the call succeeded or not. Role lookups go through RoleOfPeer,
 * where the world's override wins over the group rule. A settings change that ends in sOk is also
 * sent to the hub as an event, after its journal entry.
 */
#include "platform/service/session_settings_services.h"

#include <ctime>
#include <new>

#include <json/value.h>

#include "oxa/structure_descriptor.h"
#include "platform/remoting/heap_allocator.h"
#include "platform/service/event_hub.h"
#include "platform/service/world.h"
#include "vul_common/app_settings.h"
#include "vul_common/settings_change_list.h"
#include "vul_common/settings_tools.h"
#include "vul_utils/event.h"
#include "vul_utils/event_names.h"
#include "vul_utils/vul_policy.h"

namespace mivo::standin {

namespace {

// Answers the service gives for "no policy applies".
constexpr result_t kNoPolicy = OXA_RESULT(1);

const oxa::detail::structure_descriptor& AppSettingsDescriptor() {
    // Built on the first call and kept for the rest of the run, so the address given to
    // settings.assign stays valid.
    static const oxa::detail::structure_descriptor descriptor =
        oxa::MakeStructureDescriptor<vul::settings::AppSettings>(vul::settings::AppSettings::SerId,
                                                                 "vul::settings::AppSettings");
    return descriptor;
}

// Gives an array with one object per entry, not an object keyed by name, so a setting listed twice
// shows up twice in the journal.
Json::Value ChangesToJson(const vul::settings::SettingsChangeList& changes) {
    Json::Value out(Json::arrayValue);
    for (const auto& entry : changes.entries) {
        Json::Value change(Json::objectValue);
        const std::string name = entry.first.c_str();
        change["name"] = name;
        // The journal is read by people: its values are masked as the program's traces mask them.
        change["value"] = vul::tools::MaskedValue(name, entry.second.c_str());
        out.append(change);
    }
    return out;
}

}  // namespace

result_t RoleOfPeer(const World& world, const oxa::remoting::PeerCredentials& peer, SessionGroupRole& groupRole,
                    std::uint32_t& role) {
    // With an override the group rule is not asked at all, so a peer whose group lookup would fail
    // still gets a role.
    if (const auto forced = world.RoleOverride(peer.uid)) {
        role = *forced;
        return oxa::sOk;
    }
    std::string name;
    return groupRole.Get(role, name);
}

// One shared bit is enough: role 5 with mask 4 gives sOk, role 2 with mask 4 gives
// errAccessDenied. The role is handed back on a refusal too, and Subscribe journals it from there.
// A failed lookup returns its own code, so callers can tell it from a refusal.
result_t PeerHoldsRole(const World& world, const oxa::remoting::PeerCredentials& peer, SessionGroupRole& groupRole,
                       std::uint32_t mask, std::uint32_t& role) {
    role = 0;
    const result_t found = RoleOfPeer(world, peer, groupRole, role);
    if (OXA_FAILED(found)) return found;
    return (role & mask) != 0 ? oxa::sOk : oxa::errAccessDenied;
}

result_t SessionPolicyProvider::GetTaskManagementRights(bool& allowUserManageLocalTasks,
                                                        bool& allowUserManageGroupTasks) {
    const WorldRights rights = m_world.Rights();
    Json::Value outs(Json::objectValue);
    // The world decides the answer as well as the rights; with a failing answer both output flags
    // keep the caller's values and the journal shows none.
    if (OXA_SUCCEEDED(rights.answer)) {
        allowUserManageLocalTasks = rights.local;
        allowUserManageGroupTasks = rights.group;
        outs["local"] = rights.local;
        outs["group"] = rights.group;
    }
    m_world.Journal(m_peer, "IPolicyProvider.GetTaskManagementRights", Json::Value(Json::objectValue), rights.answer,
                    outs);
    return rights.answer;
}

result_t SessionPolicyManager::GetPolicy(vul::VulPolicy& policy) {
    const std::optional<WorldPolicy> current = m_world.Policy();
    Json::Value outs(Json::objectValue);
    // Returned when the world has no policy set; policy is then left untouched. A policy that is
    // set brings its own answer, which may be a failure.
    result_t result = kNoPolicy;
    if (current) {
        result = current->answer;
        if (OXA_SUCCEEDED(result)) {
            policy.PolicyType = current->type;
            outs["type"] = current->type;
        }
    }
    m_world.Journal(m_peer, "IPolicyManager.GetPolicy", Json::Value(Json::objectValue), result, outs);
    return result;
}

result_t SessionAppSettingsHandler::GetAppSettings(oxa::any_struct_t& settings) {
    // Taken once, so the answer and the journal entry show the same settings even if the world
    // changes during the call.
    const vul::settings::AppSettings current = m_world.Settings();
    result_t result = oxa::sOk;
    // Without a readers mask every peer may read and no role is looked up.
    if (const std::optional<std::uint32_t> readers = m_world.SettingsReaders()) {
        std::uint32_t role = 0;
        // Unlike PeerHoldsRole, a failed role lookup is answered here as errAccessDenied, not with
        // its own code.
        if (OXA_FAILED(RoleOfPeer(m_world, m_peer, *m_groupRole, role)) || (role & *readers) == 0) result = oxa::errAccessDenied;
    }
    // Running out of memory becomes a result code, so the call is still journaled and answered
    // instead of leaving through an exception.
    try {
        if (OXA_SUCCEEDED(result)) settings.assign(&current, &AppSettingsDescriptor(), oxa::remoting::HeapAllocator());
    } catch (const std::bad_alloc&) {
        result = oxa::errOutOfMemory;
    }
    // The settings are journaled only when the caller got them; a refused call leaves an empty
    // object.
    m_world.Journal(m_peer, "IAppSettingsHandler.GetAppSettings", Json::Value(Json::objectValue), result,
                    OXA_SUCCEEDED(result) ? SettingsToJson(current) : Json::Value(Json::objectValue));
    return result;
}

result_t SessionAppSettingsHandler::SetAppSettings(const vul::settings::SettingsChangeList& changes,
                                                   oxa::types::vector_t<vul::TrMessage>& messages,
                                                   const vul::SetAppSettingsOptions& options) {
    Json::Value args(Json::objectValue);
    args["serid"] = HexCode(changes.serid);
    args["changes"] = ChangesToJson(changes);
    args["secondList"] = changes.extraItems.has_value();
    args["mode"] = options.mode;
    args["acceptTav"] = options.acceptTav;
    std::uint32_t role = 0;
    result_t result = RoleOfPeer(m_world, m_peer, *m_groupRole, role);
    // The world gets the role along with the changes. If the role lookup fails, nothing is changed
    // and that failure is the answer.
    if (OXA_SUCCEEDED(result)) result = m_world.ChangeSettings(role, changes, options, messages);
    Json::Value outs(Json::objectValue);
    outs["role"] = role;
    outs["messages"] = static_cast<Json::UInt>(messages.size());
    m_world.Journal(m_peer, "IAppSettingsHandler.SetAppSettings", args, result, outs);
    // Compared with sOk itself, so any other code, even one that OXA_SUCCEEDED accepts, announces
    // nothing.
    if (result == oxa::sOk) AnnounceSettingsChanged(m_hub);
    return result;
}

// Only the type and the date, in seconds since 1970, are set here; the other fields keep their
// defaults. The count returned is the one Emit gives.
std::size_t AnnounceSettingsChanged(EventHub& hub) {
    vul::Event event;
    event.type = vul::types::EventName::ApplicationSettingsChanged;
    event.date = static_cast<std::int64_t>(std::time(nullptr));
    return hub.Emit(event);
}

}  // namespace mivo::standin
