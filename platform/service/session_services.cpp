/*
 * Answers a client's calls about its own role and its event subscription, and journals each call
 * with its result. The role comes from the world's override when there is one, else from the group
 * rule that the session's objects share. Subscribe asks the receiver for its name, checks the
 * peer's role and only then hands the receiver to the hub; Unsubscribe goes to the hub directly.
 */
#include "platform/service/session_services.h"

#include "platform/service/event_hub.h"
#include "platform/service/event_json.h"
#include "platform/service/session_settings_services.h"
#include "platform/service/world.h"

namespace mivo::standin {

result_t SessionProductInfo::GetCurrentUserRole(std::uint32_t& role) {
    Json::Value args(Json::objectValue), outs(Json::objectValue);
    result_t result = oxa::sOk;
    std::uint32_t value = 0;
    // RoleOfPeer makes the same choice, but does not report the source and the user name, which
    // are journaled here.
    if (const auto forced = m_world.RoleOverride(m_peer.uid)) {
        value = *forced;
        outs["source"] = "world";
    } else {
        std::string name;
        result = m_groupRole->Get(value, name);
        outs["source"] = "groups";
        outs["user"] = name;
    }
    // On a failure the caller's role stays as it was and the journal entry has no role.
    if (OXA_SUCCEEDED(result)) {
        role = value;
        outs["role"] = value;
    }
    m_world.Journal(m_peer, "IProductInfoProvider.GetCurrentUserRole", args, result, outs);
    return result;
}

result_t SessionEventSubscriber::Subscribe(vul::IRemoteEventsReceiver* receiver, const vul::EventFilter& filter,
                                           std::optional<oxa::types::string16_t>& errorText) {
    Json::Value args(Json::objectValue);
    args["filter"] = FilterToJson(filter);
    oxa::types::string16_t name;
    // Stays the answer for a null receiver, which is still journaled, with an empty name.
    result_t result = oxa::errInvalidArgument;
    if (receiver) {
        // The name is asked back from the client: the receiver's own callback path.
        const result_t named = receiver->GetReceiverName(name);
        // A failed name call is only recorded: the role check and the subscription go on with name
        // as it stands.
        args["nameResult"] = HexCode(static_cast<std::uint32_t>(named));
        std::uint32_t role = 0;
        result = PeerHoldsRole(m_world, m_peer, *m_groupRole, kLookingRoles, role);
        // With these two results the role was read, so a refused peer's role is journaled too;
        // after any other one there is no role to show.
        if (result == oxa::sOk || result == oxa::errAccessDenied) args["role"] = role;
        if (OXA_SUCCEEDED(result)) result = m_hub.Subscribe(receiver, filter, name);
    }
    args["receiver"] = Utf16ToUtf8(name);
    if (result == oxa::errAlreadyExists) errorText = oxa::types::string16_t(u"The receiver is subscribed already");
    if (result == oxa::errAccessDenied) errorText = oxa::types::string16_t(u"The caller's role gets no events");
    if (result == oxa::errInvalidSize) errorText = oxa::types::string16_t(u"The filter and the name are too long");
    m_world.Journal(m_peer, "IEventSubscriber.Subscribe", args, result);
    return result;
}

result_t SessionEventSubscriber::Unsubscribe(vul::IRemoteEventsReceiver* receiver) {
    oxa::types::string16_t name;
    // The hub fills in the name, so the journal can tell which receiver left.
    const result_t result = m_hub.Unsubscribe(receiver, &name);
    Json::Value args(Json::objectValue);
    args["receiver"] = Utf16ToUtf8(name);
    m_world.Journal(m_peer, "IEventSubscriber.Unsubscribe", args, result);
    return result;
}

}  // namespace mivo::standin
