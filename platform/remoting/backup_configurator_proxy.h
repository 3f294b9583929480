// The client's IVulBackupConfigurator: each operation is one call over the connection.
#pragma once

#include <memory>

#include "platform/include/service/backup_manager.h"
#include "platform/remoting/counted_object.h"

namespace oxa::remoting {

class ClientConnection;

class BackupConfiguratorProxy final : public CountedObject<vul::IVulBackupConfigurator> {
public:
    explicit BackupConfiguratorProxy(std::shared_ptr<ClientConnection> connection)
        : m_connection(std::move(connection)) {}

    result_t Reserved1() override;
    // The caller's record travels to the service, which answers it filled.
    result_t GetSettings(vul::settings::BackupSettings& settings) override;

private:
    std::shared_ptr<ClientConnection> m_connection;
};

}  // namespace oxa::remoting
