/*
 * Forwards the backup configurator's two operations over the shared connection. GetSettings uses
 * one record both ways: the caller's values go out as arguments, and the service's values replace
 * them after a successful call and a complete decode.
 */
#include "platform/remoting/backup_configurator_proxy.h"

#include "platform/remoting/backup_codec.h"
#include "platform/remoting/backup_stubs.h"
#include "platform/remoting/client_connection.h"

namespace oxa::remoting {

// There are no arguments to encode, and the stub refuses any bytes sent with this operation.
result_t BackupConfiguratorProxy::Reserved1() {
    std::vector<std::uint8_t> outs;
    return m_connection->Call(vul::iidVulBackupConfigurator, ops::kBackupReserved1, std::vector<std::uint8_t>(), outs);
}

result_t BackupConfiguratorProxy::GetSettings(vul::settings::BackupSettings& settings) {
    Writer args;
    WriteBackupSettings(args, settings);
    std::vector<std::uint8_t> outs;
    const result_t result =
        m_connection->Call(vul::iidVulBackupConfigurator, ops::kBackupGetSettings, args.Bytes(), outs);
    if (OXA_FAILED(result)) return result;
    Reader in(outs);
    vul::settings::BackupSettings received;
    if (!ReadBackupSettings(in, received) || !in.AtEnd()) {
        m_connection->MarkBroken();
        return errBadData;
    }
    settings = received;
    return result;
}

}  // namespace oxa::remoting
