// What crosses for the backup storage, in both directions: the storage query and the ids the
// service decodes, the records and settings the client decodes. Whatever decodes must encode back
// to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/remoting/backup_codec.h"

namespace {

using namespace oxa::remoting;

void Same(const Writer& out, const std::uint8_t* data, std::size_t used) {
    if (out.Bytes().size() != used) std::abort();
    for (std::size_t i = 0; i < used; ++i)
        if (out.Bytes()[i] != data[i]) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t which = data[0];
    ++data;
    --size;
    Reader in(data, size);
    Writer out;
    switch (which % 4) {
        case 0: {  // IVultBackupManager::Query and Remove by filter
            vul::QueryFilter filter;
            if (!ReadQueryFilter(in, filter)) return 0;
            if (!WriteQueryFilter(out, filter)) std::abort();
            break;
        }
        case 1: {  // IVultBackupManager::Remove by ids
            oxa::types::vector_t<std::uint64_t> ids;
            if (!ReadBackupIds(in, ids)) return 0;
            WriteBackupIds(out, ids);
            break;
        }
        case 2: {  // the answer of IVultBackupManager::Query
            vul::BackupItems items;
            if (!ReadBackupItems(in, items)) return 0;
            WriteBackupItems(out, items);
            break;
        }
        default: {  // IVulBackupConfigurator::GetSettings, both ways
            vul::settings::BackupSettings settings;
            if (!ReadBackupSettings(in, settings)) return 0;
            WriteBackupSettings(out, settings);
            break;
        }
    }
    Same(out, data, size - in.left());
    return 0;
}
