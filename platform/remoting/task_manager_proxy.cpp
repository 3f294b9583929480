/*
 * Carries out the client's task manager calls, and two rights queries of the policy provider, by
 * sending them over the connection. Each method encodes its arguments with a Writer, makes one
 * Call with the interface id and operation number, and decodes the outs only if the result is a
 * success. The outs must decode completely and leave no bytes over; otherwise BadData marks the
 * connection broken. Decoded values land in locals first, so a failed call leaves the caller's
 * output as it was.
 */
#include "platform/remoting/task_manager_proxy.h"

#include <new>

#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/heap_allocator.h"
#include "platform/remoting/policy_provider_proxy.h"
#include "platform/remoting/task_codec.h"
#include "platform/remoting/task_manager_stubs.h"

namespace oxa::remoting {

namespace {

// Outs that do not decode break the connection.
result_t BadData(ClientConnection& connection) {
    // Both steps belong together: the caller gets errBadData for this call, and the connection is
    // marked because its two ends no longer agree on the layout.
    connection.MarkBroken();
    return errBadData;
}

// The statistics record in a holder of the heap allocator.
result_t Hold(const vul::OxsStatistic& statistic, any_struct_t& holder) {
    // Only a failed allocation is turned into a result code here; it says nothing against the data
    // received, so the connection is not marked broken.
    try {
        holder.assign(&statistic, vul::OxsStatisticDescriptor(), HeapAllocator());
    } catch (const std::bad_alloc&) {
        return errOutOfMemory;
    }
    return sOk;
}

}  // namespace

// The error text parameter is unnamed and stays untouched: the text does not cross, only the
// result code does.
result_t TaskManagerProxy::GetTaskList(types::vector_t<vul::core::TaskInfo>& tasks, ErrorText&) {
    std::vector<std::uint8_t> outs;
    const result_t result = m_connection->Call(vul::iidVulTaskManager, ops::kGetTaskList, {}, outs);
    if (OXA_FAILED(result)) return result;
    Reader in(outs);
    types::vector_t<vul::core::TaskInfo> received;
    if (!ReadTaskList(in, received) || !in.AtEnd()) return BadData(*m_connection);
    tasks = std::move(received);
    // Returns the service's own code rather than sOk, so that a different success code also
    // reaches the caller.
    return result;
}

result_t TaskManagerProxy::GetTaskSchedule(const types::string16_t& taskName, vul::core::TaskScheduleInfo& schedule) {
    Writer args;
    args.String16(taskName);
    // The schedule goes both ways: the values the caller put in are sent along, and the service's
    // answer replaces them on success.
    WriteTaskSchedule(args, schedule);
    std::vector<std::uint8_t> outs;
    const result_t result = m_connection->Call(vul::iidVulTaskManager, ops::kGetTaskSchedule, args.Bytes(), outs);
    if (OXA_FAILED(result)) return result;
    Reader in(outs);
    vul::core::TaskScheduleInfo received;
    if (!ReadTaskSchedule(in, received) || !in.AtEnd()) return BadData(*m_connection);
    schedule = std::move(received);
    return result;
}

// Shared by the operations whose only argument is the task's key and which answer with nothing but
// a result code.
result_t TaskManagerProxy::Command(std::uint32_t operation, const types::string16_t& key) {
    Writer args;
    args.String16(key);
    std::vector<std::uint8_t> outs;
    const result_t result = m_connection->Call(vul::iidVulTaskManager, operation, args.Bytes(), outs);
    // A success must come with empty outs; any byte there means that the two sides disagree about
    // the operation. After a failure the outs are not looked at.
    if (OXA_SUCCEEDED(result) && !outs.empty()) return BadData(*m_connection);
    return result;
}

result_t TaskManagerProxy::StartTask(const types::string16_t& key, ErrorText&) { return Command(ops::kStartTask, key); }
result_t TaskManagerProxy::StopTask(const types::string16_t& key, ErrorText&) { return Command(ops::kStopTask, key); }
result_t TaskManagerProxy::DeleteTask(const types::string16_t& key, ErrorText&) { return Command(ops::kDeleteTask, key); }
result_t TaskManagerProxy::PauseTask(const types::string16_t& key, ErrorText&) { return Command(ops::kPauseTask, key); }
result_t TaskManagerProxy::ResumeTask(const types::string16_t& key, ErrorText&) {
    return Command(ops::kResumeTask, key);
}

result_t TaskManagerProxy::GetStatistic(const types::string16_t& taskName, any_struct_t& statistic, ErrorText&) {
    Writer args;
    args.String16(taskName);
    std::vector<std::uint8_t> outs;
    const result_t result = m_connection->Call(vul::iidVulTaskManager, ops::kGetStatistic, args.Bytes(), outs);
    if (OXA_FAILED(result)) return result;
    Reader in(outs);
    vul::OxsStatistic received;
    if (!ReadOxsStatistic(in, received) || !in.AtEnd()) return BadData(*m_connection);
    const result_t held = Hold(received, statistic);
    // A failure to store the record overrides the service's success; otherwise the service's code
    // is passed on.
    return OXA_FAILED(held) ? held : result;
}

result_t TaskManagerProxy::GetStatistics(types::vector_t<any_struct_t>& statistics, ErrorText&) {
    std::vector<std::uint8_t> outs;
    const result_t result = m_connection->Call(vul::iidVulTaskManager, ops::kGetStatistics, {}, outs);
    if (OXA_FAILED(result)) return result;
    Reader in(outs);
    // The count is checked against the smallest record, 118 bytes in all, before it is used to
    // reserve: with 236 bytes left, a count of 3 is refused.
    std::uint32_t count = 0;
    // A record takes at least its id, two text lengths, the time, two flags, a number and 11 counters.
    if (!in.Count(count, 8 + 4 + 4 + 8 + 1 + 4 + 1 + 88)) return BadData(*m_connection);
    types::vector_t<any_struct_t> received;
    received.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        vul::OxsStatistic statistic;
        if (!ReadOxsStatistic(in, statistic)) return BadData(*m_connection);
        any_struct_t holder;
        const result_t held = Hold(statistic, holder);
        // Running out of memory ends the call without BadData, since the bytes themselves decoded
        // well. The records already held go away with received.
        if (OXA_FAILED(held)) return held;
        received.push_back(std::move(holder));
    }
    // Can be checked only after the loop, when all the announced records have been consumed.
    if (!in.AtEnd()) return BadData(*m_connection);
    statistics = std::move(received);
    return result;
}

result_t TaskManagerProxy::GetOdsStatistics(vul::ScanStatistic& statistic) {
    std::vector<std::uint8_t> outs;
    const result_t result = m_connection->Call(vul::iidVulTaskManager, ops::kGetOdsStatistics, {}, outs);
    if (OXA_FAILED(result)) return result;
    Reader in(outs);
    vul::ScanStatistic received;
    if (!ReadScanStatistic(in, received) || !in.AtEnd()) return BadData(*m_connection);
    statistic = received;
    return result;
}

// The whole record is sent, not just its task id, so the service decodes it with the same
// ReadOxsStatistic that the client uses for answers.
result_t TaskManagerProxy::DeleteStatistic(const vul::OxsStatistic& statistic) {
    Writer args;
    WriteOxsStatistic(args, statistic);
    std::vector<std::uint8_t> outs;
    const result_t result = m_connection->Call(vul::iidVulTaskManager, ops::kDeleteStatistic, args.Bytes(), outs);
    if (OXA_SUCCEEDED(result) && !outs.empty()) return BadData(*m_connection);
    return result;
}

// ---- the policy provider's per-task rights

namespace {
// Asks the policy provider's interface instead of the task manager's, over the connection it is
// given. BadData is visible here because unnamed namespaces in one source file are the same
// namespace.
result_t AskRight(ClientConnection& connection, std::uint32_t operation, const types::string16_t& taskName,
                  bool& allowed) {
    Writer args;
    args.String16(taskName);
    std::vector<std::uint8_t> outs;
    const result_t result = connection.Call(vul::iidPolicyProvider, operation, args.Bytes(), outs);
    if (OXA_FAILED(result)) return result;
    Reader in(outs);
    bool answer = false;
    if (!in.Bool(answer) || !in.AtEnd()) return BadData(connection);
    // Set only after a full decode: on any failure allowed keeps the caller's value, so the result
    // must be checked before it is used.
    allowed = answer;
    return result;
}
}  // namespace

result_t PolicyProviderProxy::CanBeStarted(const types::string16_t& taskName, bool& allowed) {
    return AskRight(*m_connection, ops::kCanBeStarted, taskName, allowed);
}

result_t PolicyProviderProxy::CanBeStopped(const types::string16_t& taskName, bool& allowed) {
    return AskRight(*m_connection, ops::kCanBeStopped, taskName, allowed);
}

}  // namespace oxa::remoting
