// The codec of the backup storage's records and of the storage query: built on the remoting's
// Writer and Reader, with the same rules (every count checked against the bytes left, a failed
// reader stays failed).
#pragma once

#include <cstdint>

#include "platform/include/service/backup_manager.h"
#include "platform/remoting/codec.h"
#include "vul_utils/query_filter.h"

namespace oxa::remoting {

// False when a condition's value cannot cross (an object or an owned structure).
bool WriteQueryFilter(Writer& out, const vul::QueryFilter& filter);
bool ReadQueryFilter(Reader& in, vul::QueryFilter& filter);

void WriteBackupItem(Writer& out, const vul::BackupItemInfo& item);
bool ReadBackupItem(Reader& in, vul::BackupItemInfo& item);
void WriteBackupItems(Writer& out, const vul::BackupItems& items);
// Appends the decoded items.
bool ReadBackupItems(Reader& in, vul::BackupItems& items);

void WriteBackupIds(Writer& out, const types::vector_t<std::uint64_t>& ids);
bool ReadBackupIds(Reader& in, types::vector_t<std::uint64_t>& ids);

void WriteBackupSettings(Writer& out, const vul::settings::BackupSettings& settings);
bool ReadBackupSettings(Reader& in, vul::settings::BackupSettings& settings);

}  // namespace oxa::remoting
