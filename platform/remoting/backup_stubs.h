// The remoting of the backup storage's interfaces: operation numbers (slots of the interfaces'
// virtual tables, 0 to 2 being IObject's) and the service's stubs (the client's proxies are in
// backup_manager_proxy.h and backup_configurator_proxy.h).
#pragma once

#include <cstdint>

#include "platform/include/service/backup_manager.h"
#include "platform/remoting/codec.h"

namespace oxa::remoting {

namespace ops {
constexpr std::uint32_t kBackupQuery = 3;           // IVultBackupManager
constexpr std::uint32_t kBackupRemoveByFilter = 4;  // IVultBackupManager
constexpr std::uint32_t kBackupRemoveByIds = 5;     // IVultBackupManager
constexpr std::uint32_t kBackupRestore = 6;         // IVultBackupManager
constexpr std::uint32_t kBackupReserved1 = 3;       // IVulBackupConfigurator, never called
constexpr std::uint32_t kBackupGetSettings = 4;     // IVulBackupConfigurator
}  // namespace ops

// The service's stubs: each decodes one call's arguments, runs it on the service's object and
// encodes the outs.
result_t DispatchBackupManager(vul::IVultBackupManager* manager, std::uint32_t operation, Reader& in, Writer& outs);
result_t DispatchBackupConfigurator(vul::IVulBackupConfigurator* configurator, std::uint32_t operation, Reader& in,
                                    Writer& outs);

}  // namespace oxa::remoting
