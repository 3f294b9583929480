// The remoting of the backup storage's interfaces: operation numbers (slots of the interfaces'
// virtual tables, 0 to 2 being IObject's), the client's proxies and the service's stubs.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/include/service/backup_manager.h"
#include "platform/remoting/codec.h"

namespace oxa::remoting {

class ClientConnection;

namespace ops {
constexpr std::uint32_t kBackupQuery = 3;           // IVultBackupManager
constexpr std::uint32_t kBackupRemoveByFilter = 4;  // IVultBackupManager
constexpr std::uint32_t kBackupRemoveByIds = 5;     // IVultBackupManager
constexpr std::uint32_t kBackupRestore = 6;         // IVultBackupManager
constexpr std::uint32_t kBackupReserved1 = 3;       // IVulBackupConfigurator, never called
constexpr std::uint32_t kBackupGetSettings = 4;     // IVulBackupConfigurator
}  // namespace ops

// True for the backup manager and the backup configurator.
bool IsBackupInterface(iid_t iid);

// A proxy with one reference in *out (iid one of the two above).
result_t CreateBackupProxy(const std::shared_ptr<ClientConnection>& connection, iid_t iid, void** out);

// Decodes one call's arguments, runs it on the service's object and encodes the outs.
result_t DispatchBackupCall(iid_t iid, IObject* object, std::uint32_t operation, Reader& in, Writer& outs);

}  // namespace oxa::remoting
