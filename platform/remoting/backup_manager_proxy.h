// The client's IVultBackupManager: each operation is one call over the connection.
#pragma once

#include <memory>

#include "platform/include/service/backup_manager.h"
#include "platform/remoting/counted_object.h"

namespace oxa::remoting {

class ClientConnection;

class BackupManagerProxy final : public CountedObject<vul::IVultBackupManager> {
public:
    explicit BackupManagerProxy(std::shared_ptr<ClientConnection> connection) : m_connection(std::move(connection)) {}

    // The selected objects are appended to items.
    result_t Query(const vul::QueryFilter& filter, vul::BackupItems& items) override;
    result_t Remove(const vul::QueryFilter& filter) override;
    result_t Remove(const types::vector_t<std::uint64_t>& ids) override;
    result_t Restore(vul::BackupId id, const types::string16_t& path) override;

private:
    std::shared_ptr<ClientConnection> m_connection;
};

}  // namespace oxa::remoting
