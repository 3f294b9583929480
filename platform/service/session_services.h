// The services one client sees: its own product-information provider, bound to the peer's
// credentials, and an event subscriber over the shared event hub. Both journal every decoded call.
#pragma once

#include "platform/include/service/app_info_provider.h"
#include "platform/include/service/app_settings_handler.h"
#include "platform/include/service/backup_manager.h"
#include "platform/include/service/event_subscriber.h"
#include "platform/include/service/policy_provider.h"
#include "platform/include/service/product_info_provider.h"
#include "platform/include/service/task_manager.h"
#include "platform/remoting/counted_object.h"
#include "platform/remoting/unix_socket.h"

namespace mivo::standin {

class EventHub;
class World;

class SessionProductInfo final : public oxa::remoting::CountedObject<vul::IProductInfoProvider> {
public:
    SessionProductInfo(World& world, const oxa::remoting::PeerCredentials& peer) : m_world(world), m_peer(peer) {}

    // The override of the world when one is set for the peer, else the group rule for its uid.
    result_t GetCurrentUserRole(std::uint32_t& role) override;

private:
    World& m_world;
    oxa::remoting::PeerCredentials m_peer;
};

class SessionEventSubscriber final : public oxa::remoting::CountedObject<vul::IEventSubscriber> {
public:
    SessionEventSubscriber(World& world, EventHub& hub, const oxa::remoting::PeerCredentials& peer)
        : m_world(world), m_hub(hub), m_peer(peer) {}

    result_t Subscribe(vul::IRemoteEventsReceiver* receiver, const vul::EventFilter& filter,
                       std::optional<oxa::types::string16_t>& errorText) override;
    result_t Unsubscribe(vul::IRemoteEventsReceiver* receiver) override;

private:
    World& m_world;
    EventHub& m_hub;
    oxa::remoting::PeerCredentials m_peer;
};

// The locator of one session.
class SessionLocator final : public oxa::remoting::CountedObject<oxa::IServiceLocator> {
public:
    SessionLocator(World& world, EventHub& hub, const oxa::remoting::PeerCredentials& peer);

    result_t GetInterface(oxa::iid_t iid, std::uint32_t provider, void** out) override;

private:
    oxa::objptr_t<vul::IProductInfoProvider> m_productInfo;
    oxa::objptr_t<vul::IEventSubscriber> m_subscriber;
    oxa::objptr_t<vul::IPolicyProvider> m_policyProvider;
    oxa::objptr_t<vul::IPolicyManager> m_policyManager;
    oxa::objptr_t<vul::IAppSettingsHandler> m_appSettingsHandler;
    oxa::objptr_t<vul::IVulTaskManager> m_taskManager;
    oxa::objptr_t<vul::IVultBackupManager> m_backupManager;
    oxa::objptr_t<vul::IVulBackupConfigurator> m_backupConfigurator;
    oxa::objptr_t<vul::IAppInfoProvider> m_appInfoProvider;
};

}  // namespace mivo::standin
