// The backup manager and backup configurator one client sees, bound to the peer's credentials.
// The service decides what the peer may do: restoring and removing need the administrator or the
// user role (an auditor only looks), listing any role. Every decoded call is journaled; removals and restores are
// published as the product's backup events.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/include/service/backup_manager.h"
#include "platform/remoting/counted_object.h"
#include "platform/remoting/unix_socket.h"
#include "platform/service/session_context.h"
#include "vul_utils/event_names.h"

namespace mivo::standin {

class BackupStore;
class EventHub;
class World;

class SessionBackupManager final : public oxa::remoting::CountedObject<vul::IVultBackupManager> {
public:
    explicit SessionBackupManager(const SessionContext& session);

    result_t Query(const vul::QueryFilter& filter, vul::BackupItems& items) override;
    result_t Remove(const vul::QueryFilter& filter) override;
    result_t Remove(const oxa::types::vector_t<std::uint64_t>& ids) override;
    result_t Restore(vul::BackupId id, const oxa::types::string16_t& path) override;

private:
    // 0 when the peer may look at the storage (any role), else 0x80000045 (or the role lookup's
    // failure).
    result_t MayLook(Json::Value& args) const;
    // 0 when the peer may change the storage, else 0x80000045 (or the role lookup's failure).
    result_t MayChange(Json::Value& args) const;

    World& m_world;
    BackupStore& m_store;
    EventHub& m_hub;
    oxa::remoting::PeerCredentials m_peer;
    std::shared_ptr<SessionGroupRole> m_groupRole;
};

class SessionBackupConfigurator final : public oxa::remoting::CountedObject<vul::IVulBackupConfigurator> {
public:
    explicit SessionBackupConfigurator(const SessionContext& session);

    result_t Reserved1() override;
    result_t GetSettings(vul::settings::BackupSettings& settings) override;

private:
    World& m_world;
    BackupStore& m_store;
    oxa::remoting::PeerCredentials m_peer;
};

// Publishes one backup event (15 removed, 16 restored, 17 stored) for each id.
void PublishBackupEvents(EventHub& hub, vul::types::EventName::Type type, const std::vector<std::uint64_t>& ids);

}  // namespace mivo::standin
