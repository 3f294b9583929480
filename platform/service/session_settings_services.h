// The policy and settings services one client sees: the policy provider (task-management rights),
// the policy manager and the application-settings handler, all over the shared world. Each journals
// every decoded call; the handler enforces the caller's role and the world's policy, and announces
// every change it applies as event 23 ApplicationSettingsChanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/include/service/app_settings_handler.h"
#include "platform/include/service/policy_provider.h"
#include "platform/remoting/counted_object.h"
#include "platform/remoting/unix_socket.h"
#include "platform/service/session_context.h"

namespace mivo::standin {

class EventHub;
class World;

// The role of the peer's user: the world's override, else the product's group rule.
result_t RoleOfPeer(const World& world, const oxa::remoting::PeerCredentials& peer, SessionGroupRole& groupRole,
                    std::uint32_t& role);

// 0 when the peer's role (given in role) has any of the bits of mask; 0x80000045 when it has none
// (a peer without a product role, such as a member of the group that the product denies, has
// none); the failure of reading the role otherwise.
result_t PeerHoldsRole(const World& world, const oxa::remoting::PeerCredentials& peer, SessionGroupRole& groupRole,
                       std::uint32_t mask, std::uint32_t& role);

class SessionPolicyProvider final : public oxa::remoting::CountedObject<vul::IPolicyProvider> {
public:
    explicit SessionPolicyProvider(const SessionContext& session)
        : m_world(session.world), m_peer(session.peer), m_groupRole(session.groupRole) {}

    // The world's per-task rights (defined with the task manager, session_task_manager.cpp).
    result_t CanBeStarted(const oxa::types::string16_t& taskName, bool& allowed) override;
    result_t CanBeStopped(const oxa::types::string16_t& taskName, bool& allowed) override;
    result_t Reserved3() override { return oxa::errNotImplemented; }
    result_t Reserved4() override { return oxa::errNotImplemented; }
    result_t Reserved5() override { return oxa::errNotImplemented; }
    // The world's rights, or its scripted failure.
    result_t GetTaskManagementRights(bool& allowUserManageLocalTasks, bool& allowUserManageGroupTasks) override;

private:
    World& m_world;
    oxa::remoting::PeerCredentials m_peer;
    std::shared_ptr<SessionGroupRole> m_groupRole;
};

class SessionPolicyManager final : public oxa::remoting::CountedObject<vul::IPolicyManager> {
public:
    explicit SessionPolicyManager(const SessionContext& session) : m_world(session.world), m_peer(session.peer) {}

    // 1 without a policy; with one, its scripted answer (0 unless set) and its type.
    result_t GetPolicy(vul::VulPolicy& policy) override;

private:
    World& m_world;
    oxa::remoting::PeerCredentials m_peer;
};

class SessionAppSettingsHandler final : public oxa::remoting::CountedObject<vul::IAppSettingsHandler> {
public:
    explicit SessionAppSettingsHandler(const SessionContext& session)
        : m_world(session.world), m_hub(session.hub), m_peer(session.peer), m_groupRole(session.groupRole) {}

    // The world's settings; 0x80000045 for a role that the world does not let read them.
    result_t GetAppSettings(oxa::any_struct_t& settings) override;
    // The world's answer for the peer's role (World::ChangeSettings).
    result_t SetAppSettings(const vul::settings::SettingsChangeList& changes,
                            oxa::types::vector_t<vul::TrMessage>& messages,
                            const vul::SetAppSettingsOptions& options) override;

private:
    World& m_world;
    EventHub& m_hub;
    oxa::remoting::PeerCredentials m_peer;
    std::shared_ptr<SessionGroupRole> m_groupRole;
};

// Event 23 ApplicationSettingsChanged to every receiver that takes it; how many it reached.
std::size_t AnnounceSettingsChanged(EventHub& hub);

}  // namespace mivo::standin
