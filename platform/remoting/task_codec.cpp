/*
 * Turns the task manager's records into bytes and back, with a writer and a reader for each
 * record. The stream carries no field names or tags, so each pair must agree on the fields and
 * their order. Records nest: a task list is a count followed by task records, and a statistics
 * record ends with a scan statistic. A reader stops at the first field that fails and may leave
 * the record half filled, which is why callers decode into a local one. Bytes left over after a
 * record are for the caller to detect with AtEnd.
 */
#include "platform/remoting/task_codec.h"

namespace oxa::remoting {

namespace {

// Smallest encodings, for the element counts checked against what is left.
constexpr std::size_t kMinTaskBytes = 8 + 8 + 4 + 4 + 4 + 1 + 1 + 1 + 4 + 8 + 8 + 8 + 12 + 1 + 1 + 1 + 1 + 4 + 1 + 1 + 1;

// An absent value costs only its flag and a present one the flag plus its encoding: optionalNumber
// takes 1 byte or 1 + 8 = 9. Hence kMinTaskBytes counts 1 for each optional field.
template <class T, class WriteValue>
void WriteOptional(Writer& out, const std::optional<T>& value, WriteValue write) {
    out.Bool(value.has_value());
    if (value) write(*value);
}

// When the flag or the item cannot be read, the result is false and value keeps what it held,
// since the item is decoded aside and moved in last.
template <class T, class ReadValue>
bool ReadOptional(Reader& in, std::optional<T>& value, ReadValue read) {
    bool present = false;
    if (!in.Bool(present)) return false;
    if (!present) {
        // Clears a value left from an earlier use of the record; otherwise an absent field would
        // seem present.
        value.reset();
        return true;
    }
    T item{};
    if (!read(item)) return false;
    value = std::move(item);
    return true;
}

}  // namespace

// A field added here needs the same place in ReadTaskInfo and its smallest size in kMinTaskBytes.
// A minimum set too high would make ReadTaskList refuse valid lists of short records.
void WriteTaskInfo(Writer& out, const vul::core::TaskInfo& task) {
    out.U64(task.taskId);
    out.U64(task.secondId);
    out.String16(task.taskName);
    out.String16(task.taskType);
    out.U32(task.state);
    out.Bool(task.isTemporary);
    out.Bool(task.firstFlag);
    WriteOptional(out, task.optionalFlag, [&](bool v) { out.Bool(v); });
    out.U32(task.firstNumber);
    out.I64(task.lastStartTime);
    out.I64(task.secondTime);
    out.U64(task.thirdNumber);
    // No count goes before the codes: the reader takes exactly three, which are the 12 bytes in
    // kMinTaskBytes.
    for (std::int32_t code : task.codes) out.I32(code);
    WriteOptional(out, task.owner, [&](const vul::core::TaskOwner& owner) {
        out.U32(owner.userId);
        out.String16(owner.text);
    });
    WriteOptional(out, task.optionalBlock, [&](const vul::core::TaskOptionalBlock& block) {
        out.U32(block.number);
        out.String16(block.text);
        out.U64(block.value);
        out.Bool(block.flag);
    });
    WriteOptional(out, task.optionalNumber, [&](std::uint64_t v) { out.U64(v); });
    WriteOptional(out, task.optionalCode, [&](std::uint32_t v) { out.U32(v); });
    out.String16(task.fcTaskName);
    WriteOptional(out, task.cannotBeDeleted, [&](bool v) { out.Bool(v); });
    WriteOptional(out, task.secondOptionalCode, [&](std::uint32_t v) { out.U32(v); });
    WriteOptional(out, task.optionalNarrowText, [&](const types::string8_t& v) { out.String8(v); });
}

bool ReadTaskInfo(Reader& in, vul::core::TaskInfo& task) {
    // The operands of && run left to right and stop at the first failure, so their order is the
    // wire order.
    bool ok = in.U64(task.taskId) && in.U64(task.secondId) && in.String16(task.taskName) &&
              in.String16(task.taskType) && in.U32(task.state) && in.Bool(task.isTemporary) &&
              in.Bool(task.firstFlag) && ReadOptional(in, task.optionalFlag, [&](bool& v) { return in.Bool(v); }) &&
              in.U32(task.firstNumber) && in.I64(task.lastStartTime) && in.I64(task.secondTime) &&
              in.U64(task.thirdNumber) && in.I32(task.codes[0]) && in.I32(task.codes[1]) && in.I32(task.codes[2]);
    ok = ok && ReadOptional(in, task.owner, [&](vul::core::TaskOwner& owner) {
             return in.U32(owner.userId) && in.String16(owner.text);
         });
    ok = ok && ReadOptional(in, task.optionalBlock, [&](vul::core::TaskOptionalBlock& block) {
             return in.U32(block.number) && in.String16(block.text) && in.U64(block.value) && in.Bool(block.flag);
         });
    ok = ok && ReadOptional(in, task.optionalNumber, [&](std::uint64_t& v) { return in.U64(v); }) &&
         ReadOptional(in, task.optionalCode, [&](std::uint32_t& v) { return in.U32(v); }) &&
         in.String16(task.fcTaskName) && ReadOptional(in, task.cannotBeDeleted, [&](bool& v) { return in.Bool(v); }) &&
         ReadOptional(in, task.secondOptionalCode, [&](std::uint32_t& v) { return in.U32(v); }) &&
         ReadOptional(in, task.optionalNarrowText, [&](types::string8_t& v) { return in.String8(v); });
    // Reached with ok false after a failure in any of the groups above; only then is in.Fail()
    // called.
    return ok || in.Fail();
}

void WriteTaskList(Writer& out, const types::vector_t<vul::core::TaskInfo>& tasks) {
    out.U32(static_cast<std::uint32_t>(tasks.size()));
    for (const vul::core::TaskInfo& task : tasks) WriteTaskInfo(out, task);
}

bool ReadTaskList(Reader& in, types::vector_t<vul::core::TaskInfo>& tasks) {
    std::uint32_t count = 0;
    // The smallest task record adds up to 82 bytes, so with 164 bytes left a count of 3 is refused
    // before reserve asks for memory on its behalf.
    if (!in.Count(count, kMinTaskBytes)) return false;
    tasks.clear();
    tasks.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        vul::core::TaskInfo task;
        // A failure here leaves the records decoded so far in tasks; the list is complete only
        // when the result is true.
        if (!ReadTaskInfo(in, task)) return false;
        tasks.push_back(std::move(task));
    }
    return true;
}

void WriteTaskSchedule(Writer& out, const vul::core::TaskScheduleInfo& schedule) {
    out.I32(schedule.type);
    out.String16(schedule.text);
    out.I64(schedule.number);
    out.Bool(schedule.flag);
}

bool ReadTaskSchedule(Reader& in, vul::core::TaskScheduleInfo& schedule) {
    return (in.I32(schedule.type) && in.String16(schedule.text) && in.I64(schedule.number) &&
            in.Bool(schedule.flag)) ||
           in.Fail();
}

void WriteScanStatistic(Writer& out, const vul::ScanStatistic& s) {
    // The braced list compiles only while all the counters have one type. Its order is the wire
    // order, and its 11 values of 8 bytes make 88.
    for (std::uint64_t v : {s.scannedObjects, s.threatsFound, s.infectedObjects, s.suspiciousObjects, s.curedObjects,
                            s.backedUpObjects, s.deletedObjects, s.notCuredObjects, s.scanErrors,
                            s.passwordProtectedObjects, s.skippedObjects})
        out.U64(v);
}

bool ReadScanStatistic(Reader& in, vul::ScanStatistic& s) {
    return (in.U64(s.scannedObjects) && in.U64(s.threatsFound) && in.U64(s.infectedObjects) &&
            in.U64(s.suspiciousObjects) && in.U64(s.curedObjects) && in.U64(s.backedUpObjects) &&
            in.U64(s.deletedObjects) && in.U64(s.notCuredObjects) && in.U64(s.scanErrors) &&
            in.U64(s.passwordProtectedObjects) && in.U64(s.skippedObjects)) ||
           in.Fail();
}

void WriteOxsStatistic(Writer& out, const vul::OxsStatistic& statistic) {
    out.U64(statistic.taskId);
    out.String16(statistic.taskName);
    out.String16(statistic.taskType);
    out.I64(statistic.statisticsTime);
    out.Bool(statistic.isTemporary);
    out.U32(statistic.firstNumber);
    WriteOptional(out, statistic.result, [&](const vul::OxsStatisticResult& r) {
        out.U32(r.code);
        out.String16(r.text);
    });
    WriteScanStatistic(out, statistic.scanStatistic);
}

// The smallest encoding of this record is also summed up in TaskManagerProxy::GetStatistics, which
// must follow a change of the fields here.
bool ReadOxsStatistic(Reader& in, vul::OxsStatistic& statistic) {
    return (in.U64(statistic.taskId) && in.String16(statistic.taskName) && in.String16(statistic.taskType) &&
            in.I64(statistic.statisticsTime) && in.Bool(statistic.isTemporary) && in.U32(statistic.firstNumber) &&
            ReadOptional(in, statistic.result,
                         [&](vul::OxsStatisticResult& r) { return in.U32(r.code) && in.String16(r.text); }) &&
            ReadScanStatistic(in, statistic.scanStatistic)) ||
           in.Fail();
}

}  // namespace oxa::remoting
