#include "platform/service/session_services.h"

#include "platform/service/app_info_services.h"
#include "platform/service/backup_services.h"
#include "platform/service/event_hub.h"
#include "platform/service/event_json.h"
#include "platform/service/session_settings_services.h"
#include "platform/service/session_task_manager.h"
#include "platform/service/user_role_rule.h"
#include "platform/service/world.h"

namespace mivo::standin {

result_t SessionProductInfo::GetCurrentUserRole(std::uint32_t& role) {
    Json::Value args(Json::objectValue), outs(Json::objectValue);
    result_t result = oxa::sOk;
    std::uint32_t value = 0;
    if (const auto forced = m_world.RoleOverride(m_peer.uid)) {
        value = *forced;
        outs["source"] = "world";
    } else {
        std::string name;
        result = RoleOfUid(m_peer.uid, value, name);
        outs["source"] = "groups";
        outs["user"] = name;
    }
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
    result_t result = oxa::errInvalidArgument;
    if (receiver) {
        // The name is asked back from the client: the receiver's own callback path.
        const result_t named = receiver->GetReceiverName(name);
        args["nameResult"] = HexCode(static_cast<std::uint32_t>(named));
        result = m_hub.Subscribe(receiver, filter, name);
    }
    args["receiver"] = Utf16ToUtf8(name);
    if (result == oxa::errAlreadyExists) errorText = oxa::types::string16_t(u"The receiver is subscribed already");
    m_world.Journal(m_peer, "IEventSubscriber.Subscribe", args, result);
    return result;
}

result_t SessionEventSubscriber::Unsubscribe(vul::IRemoteEventsReceiver* receiver) {
    oxa::types::string16_t name;
    const result_t result = m_hub.Unsubscribe(receiver, &name);
    Json::Value args(Json::objectValue);
    args["receiver"] = Utf16ToUtf8(name);
    m_world.Journal(m_peer, "IEventSubscriber.Unsubscribe", args, result);
    return result;
}

SessionLocator::SessionLocator(World& world, EventHub& hub, const oxa::remoting::PeerCredentials& peer) {
    m_productInfo.Attach(new SessionProductInfo(world, peer));
    m_subscriber.Attach(new SessionEventSubscriber(world, hub, peer));
    m_policyProvider.Attach(new SessionPolicyProvider(world, peer));
    m_policyManager.Attach(new SessionPolicyManager(world, peer));
    m_appSettingsHandler.Attach(new SessionAppSettingsHandler(world, peer));
    m_taskManager.Attach(new SessionTaskManager(world, hub, peer));
    m_backupManager.Attach(new SessionBackupManager(world, world.Backup(), hub, peer));
    m_backupConfigurator.Attach(new SessionBackupConfigurator(world, world.Backup(), peer));
    m_appInfoProvider.Attach(new SessionAppInfoProvider(world, peer));
}

namespace {
template <class I>
result_t HandOut(const oxa::objptr_t<I>& object, void** out) {
    object->AddRef();
    *out = object.get();
    return oxa::sOk;
}
}  // namespace

result_t SessionLocator::GetInterface(oxa::iid_t iid, std::uint32_t, void** out) {
    if (!out) return oxa::errInvalidArgument;
    *out = nullptr;
    if (iid == vul::iidProductInfoProvider) {
        m_productInfo->AddRef();
        *out = m_productInfo.get();
        return oxa::sOk;
    }
    if (iid == vul::iidEventSubscriber) {
        m_subscriber->AddRef();
        *out = m_subscriber.get();
        return oxa::sOk;
    }
    if (iid == vul::iidPolicyProvider) return HandOut(m_policyProvider, out);
    if (iid == vul::iidPolicyManager) return HandOut(m_policyManager, out);
    if (iid == vul::iidAppSettingsHandler) return HandOut(m_appSettingsHandler, out);
    if (iid == vul::iidVulTaskManager) return HandOut(m_taskManager, out);
    if (iid == vul::iidVultBackupManager) return HandOut(m_backupManager, out);
    if (iid == vul::iidVulBackupConfigurator) return HandOut(m_backupConfigurator, out);
    if (iid == vul::iidAppInfoProvider) return HandOut(m_appInfoProvider, out);
    return oxa::errNotFound;
}

}  // namespace mivo::standin
