/*
 * Sends storage queries, removals and restores to the service as encoded arguments. Query decodes
 * a list from the answer; the removals and Restore pass on the result code alone and let their
 * outs buffer go, which is there because Call requires one.
 */
#include "platform/remoting/backup_manager_proxy.h"

#include "platform/remoting/backup_codec.h"
#include "platform/remoting/backup_stubs.h"
#include "platform/remoting/client_connection.h"

namespace oxa::remoting {

result_t BackupManagerProxy::Query(const vul::QueryFilter& filter, vul::BackupItems& items) {
    Writer args;
    // A value that cannot cross ends the call here, before anything is sent.
    if (!WriteQueryFilter(args, filter)) return errInvalidArgument;
    std::vector<std::uint8_t> outs;
    const result_t result = m_connection->Call(vul::iidVultBackupManager, ops::kBackupQuery, args.Bytes(), outs);
    if (OXA_FAILED(result)) return result;
    Reader in(outs);
    vul::BackupItems received;
    if (!ReadBackupItems(in, received) || !in.AtEnd()) {
        m_connection->MarkBroken();
        return errBadData;
    }
    for (vul::BackupItemInfo& item : received) items.push_back(std::move(item));
    return result;
}

result_t BackupManagerProxy::Remove(const vul::QueryFilter& filter) {
    Writer args;
    if (!WriteQueryFilter(args, filter)) return errInvalidArgument;
    std::vector<std::uint8_t> outs;
    return m_connection->Call(vul::iidVultBackupManager, ops::kBackupRemoveByFilter, args.Bytes(), outs);
}

// Has an operation number of its own, since the wire knows no overloads; an empty list is still
// sent, as a count of 0.
result_t BackupManagerProxy::Remove(const types::vector_t<std::uint64_t>& ids) {
    Writer args;
    WriteBackupIds(args, ids);
    std::vector<std::uint8_t> outs;
    return m_connection->Call(vul::iidVultBackupManager, ops::kBackupRemoveByIds, args.Bytes(), outs);
}

result_t BackupManagerProxy::Restore(vul::BackupId id, const types::string16_t& path) {
    Writer args;
    args.U64(id);
    args.String16(path);
    std::vector<std::uint8_t> outs;
    return m_connection->Call(vul::iidVultBackupManager, ops::kBackupRestore, args.Bytes(), outs);
}

}  // namespace oxa::remoting
