/*
 * Runs backup calls on the service's objects. Both functions switch on the operation number,
 * decode the arguments into locals, require the reader to be at its end, and then call the object.
 * Results that carry data are encoded into outs on success; on failure outs gets nothing and the
 * error code is returned.
 */
#include "platform/remoting/backup_stubs.h"

#include "platform/remoting/backup_codec.h"
#include "platform/remoting/client_connection.h"

namespace oxa::remoting {

result_t DispatchBackupManager(vul::IVultBackupManager* manager, std::uint32_t operation, Reader& in, Writer& outs) {
    switch (operation) {
        case ops::kBackupQuery: {
            vul::QueryFilter filter;
            // Left-over bytes count as malformed too, so a call with extra arguments is not run.
            if (!ReadQueryFilter(in, filter) || !in.AtEnd()) return errBadData;
            vul::BackupItems items;
            const result_t result = manager->Query(filter, items);
            if (OXA_SUCCEEDED(result)) WriteBackupItems(outs, items);
            return result;
        }
        case ops::kBackupRemoveByFilter: {
            vul::QueryFilter filter;
            if (!ReadQueryFilter(in, filter) || !in.AtEnd()) return errBadData;
            return manager->Remove(filter);
        }
        case ops::kBackupRemoveByIds: {
            types::vector_t<std::uint64_t> ids;
            if (!ReadBackupIds(in, ids) || !in.AtEnd()) return errBadData;
            return manager->Remove(ids);
        }
        case ops::kBackupRestore: {
            std::uint64_t id = 0;
            types::string16_t path;
            if (!in.U64(id) || !in.String16(path) || !in.AtEnd()) return errBadData;
            return manager->Restore(id, path);
        }
        default:
            return errMethodNotFound;
    }
}

// Operation numbers are unique per interface only: 3 is Reserved1 here but Query in
// DispatchBackupManager, so the caller must pick the dispatcher by interface first.
result_t DispatchBackupConfigurator(vul::IVulBackupConfigurator* configurator, std::uint32_t operation, Reader& in,
                                    Writer& outs) {
    switch (operation) {
        case ops::kBackupReserved1:
            if (!in.AtEnd()) return errBadData;
            return configurator->Reserved1();
        case ops::kBackupGetSettings: {
            vul::settings::BackupSettings settings;
            if (!ReadBackupSettings(in, settings) || !in.AtEnd()) return errBadData;
            // The decoded record is both input and output: the object changes it in place and the
            // same record is encoded below.
            const result_t result = configurator->GetSettings(settings);
            if (OXA_SUCCEEDED(result)) WriteBackupSettings(outs, settings);
            return result;
        }
        default:
            return errMethodNotFound;
    }
}

}  // namespace oxa::remoting
