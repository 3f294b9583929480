/*
 * Turns backup items, ids, settings and query filters into bytes and back. Lists go out as a
 * 32-bit count followed by the elements, and each reader takes the values in the order its writer
 * puts them. The readers of lists, filters and settings decode into a local first, so a failure
 * part way leaves the target as it was; ReadBackupItem fills its target directly.
 */
#include "platform/remoting/backup_codec.h"

namespace oxa::remoting {

namespace {
// The least bytes one encoded element takes: the counts of its texts and its fixed-width numbers.
constexpr std::size_t kMinConditionSize = 4 + 4 + 4 + 4;  // three text counts and a variant tag
// In wire order: id, path count, danger level, reserved60, detectName count, reserved112, date and
// size, 41 bytes in all. With 100 bytes left a count of 3 would need at least 123 and is refused
// before anything is reserved.
constexpr std::size_t kMinItemSize = 8 + 4 + 4 + 4 + 4 + 1 + 8 + 8;
}  // namespace

bool WriteQueryFilter(Writer& out, const vul::QueryFilter& filter) {
    out.U32(static_cast<std::uint32_t>(filter.conditions.size()));
    for (const vul::QueryCondition& condition : filter.conditions) {
        out.String16(condition.fieldName);
        out.String16(condition.relation);
        // On false the count and the conditions before this one are already in out, so the caller
        // must not send it.
        if (!out.Variant(condition.value)) return false;
        out.String16(condition.logic);
    }
    out.U32(filter.limit);
    out.U32(filter.offset);
    out.U32(filter.reserved);
    out.String16(filter.orderBy);
    return true;
}

bool ReadQueryFilter(Reader& in, vul::QueryFilter& filter) {
    std::uint32_t count = 0;
    // At least 16 bytes per condition must be left, which keeps the reserve below in proportion to
    // the data received.
    if (!in.Count(count, kMinConditionSize)) return false;
    vul::QueryFilter read;
    read.conditions.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        vul::QueryCondition condition;
        if (!in.String16(condition.fieldName) || !in.String16(condition.relation) || !in.Variant(condition.value) ||
            !in.String16(condition.logic))
            return false;
        read.conditions.push_back(std::move(condition));
    }
    if (!in.U32(read.limit) || !in.U32(read.offset) || !in.U32(read.reserved) || !in.String16(read.orderBy))
        return false;
    filter = read;
    return true;
}

void WriteBackupItem(Writer& out, const vul::BackupItemInfo& item) {
    out.U64(item.id);
    out.String16(item.path);
    out.I32(static_cast<std::int32_t>(item.dangerLevel));
    out.U32(item.reserved60);
    out.String8(item.detectName);
    out.U8(item.reserved112);
    out.I64(item.dateAdded);
    out.U64(item.size);
}

// A failure can leave item half filled, so pass one that can be thrown away, as ReadBackupItems
// does.
bool ReadBackupItem(Reader& in, vul::BackupItemInfo& item) {
    std::int32_t dangerLevel = 0;
    if (!in.U64(item.id) || !in.String16(item.path) || !in.I32(dangerLevel) || !in.U32(item.reserved60) ||
        !in.String8(item.detectName) || !in.U8(item.reserved112) || !in.I64(item.dateAdded) || !in.U64(item.size))
        return false;
    // Any 32-bit value crosses; the program reads the danger level's lowest byte.
    item.dangerLevel = static_cast<vul::types::DangerLevel::Type>(dangerLevel);
    return true;
}

void WriteBackupItems(Writer& out, const vul::BackupItems& items) {
    out.U32(static_cast<std::uint32_t>(items.size()));
    for (const vul::BackupItemInfo& item : items) WriteBackupItem(out, item);
}

bool ReadBackupItems(Reader& in, vul::BackupItems& items) {
    std::uint32_t count = 0;
    if (!in.Count(count, kMinItemSize)) return false;
    vul::BackupItems read;
    read.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        vul::BackupItemInfo item;
        if (!ReadBackupItem(in, item)) return false;
        read.push_back(std::move(item));
    }
    // Moved over only once the whole list decoded; items already there stay in front.
    for (vul::BackupItemInfo& item : read) items.push_back(std::move(item));
    return true;
}

void WriteBackupIds(Writer& out, const types::vector_t<std::uint64_t>& ids) {
    out.U32(static_cast<std::uint32_t>(ids.size()));
    for (std::uint64_t id : ids) out.U64(id);
}

bool ReadBackupIds(Reader& in, types::vector_t<std::uint64_t>& ids) {
    std::uint32_t count = 0;
    // An id takes exactly 8 bytes, so 24 bytes left allow a count of 3 at most.
    if (!in.Count(count, 8)) return false;
    types::vector_t<std::uint64_t> read;
    read.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t id = 0;
        if (!in.U64(id)) return false;
        read.push_back(id);
    }
    // Replaces what ids held, unlike ReadBackupItems, which appends.
    ids = std::move(read);
    return true;
}

void WriteBackupSettings(Writer& out, const vul::settings::BackupSettings& settings) {
    out.U32(settings.storagePeriod);
    out.U32(settings.sizeLimit);
    out.String16(settings.folder);
}

bool ReadBackupSettings(Reader& in, vul::settings::BackupSettings& settings) {
    vul::settings::BackupSettings read;
    if (!in.U32(read.storagePeriod) || !in.U32(read.sizeLimit) || !in.String16(read.folder)) return false;
    settings = read;
    return true;
}

}  // namespace oxa::remoting
