/*
 * Runs a client's task manager and policy calls on the real objects: decode the arguments, call
 * the method, encode its outs. Arguments that do not decode, or that leave bytes over, give
 * errBadData before the object is called. Outs are written only for a success, so a failed call
 * returns its code alone. The layouts must match those of the client's proxies, which use the same
 * codec functions.
 */
#include "platform/remoting/task_manager_stubs.h"

#include "oxa/any_struct.h"
#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/task_codec.h"

namespace oxa::remoting {

namespace {

// The error text is filled into a local and dropped; the client learns only the result code.
result_t Command(vul::IVulTaskManager* taskManager, std::uint32_t operation, const types::string16_t& key) {
    vul::IVulTaskManager::ErrorText error;
    switch (operation) {
    case ops::kStartTask:
        return taskManager->StartTask(key, error);
    case ops::kStopTask:
        return taskManager->StopTask(key, error);
    case ops::kDeleteTask:
        return taskManager->DeleteTask(key, error);
    case ops::kPauseTask:
        return taskManager->PauseTask(key, error);
    case ops::kResumeTask:
        return taskManager->ResumeTask(key, error);
    default:
        return errMethodNotFound;
    }
}

// Only statistics records cross; a holder of anything else is the service's own fault.
bool WriteHeldStatistic(Writer& outs, const any_struct_t& holder) {
    // The cast below is valid only for this exact record type, so the serid is compared first, and
    // an empty holder is turned away before that.
    if (holder.empty() || holder.serid() != vul::OxsStatistic::serid) return false;
    WriteOxsStatistic(outs, *static_cast<const vul::OxsStatistic*>(holder.get()));
    return true;
}

}  // namespace

// The object must not be null. outs should arrive empty, because two of the error paths clear it
// entirely.
result_t DispatchTaskManager(vul::IVulTaskManager* taskManager, std::uint32_t operation, Reader& in, Writer& outs) {
    switch (operation) {
    case ops::kGetTaskList: {
        // An operation without arguments still checks its input: stray bytes mean that the client
        // has another layout in mind.
        if (!in.AtEnd()) return errBadData;
        types::vector_t<vul::core::TaskInfo> tasks;
        vul::IVulTaskManager::ErrorText error;
        const result_t result = taskManager->GetTaskList(tasks, error);
        if (OXA_SUCCEEDED(result)) WriteTaskList(outs, tasks);
        return result;
    }
    case ops::kGetTaskSchedule: {
        types::string16_t name;
        vul::core::TaskScheduleInfo schedule;
        if (!in.String16(name) || !ReadTaskSchedule(in, schedule) || !in.AtEnd()) return errBadData;
        // The decoded schedule is passed in and then written back from the same variable, matching
        // the two-way parameter of the client's method.
        const result_t result = taskManager->GetTaskSchedule(name, schedule);
        if (OXA_SUCCEEDED(result)) WriteTaskSchedule(outs, schedule);
        return result;
    }
    case ops::kStartTask:
    case ops::kStopTask:
    case ops::kDeleteTask:
    case ops::kPauseTask:
    case ops::kResumeTask: {
        types::string16_t key;
        if (!in.String16(key) || !in.AtEnd()) return errBadData;
        // Each of the five labels above has its own case in Command, so its default is not reached
        // from here.
        return Command(taskManager, operation, key);
    }
    case ops::kGetStatistic: {
        types::string16_t name;
        if (!in.String16(name) || !in.AtEnd()) return errBadData;
        any_struct_t holder;
        vul::IVulTaskManager::ErrorText error;
        const result_t result = taskManager->GetStatistic(name, holder, error);
        if (OXA_FAILED(result)) return result;
        if (!WriteHeldStatistic(outs, holder)) {
            outs.Bytes().clear();
            return errUnexpected;
        }
        return result;
    }
    case ops::kGetStatistics: {
        if (!in.AtEnd()) return errBadData;
        types::vector_t<any_struct_t> statistics;
        vul::IVulTaskManager::ErrorText error;
        const result_t result = taskManager->GetStatistics(statistics, error);
        if (OXA_FAILED(result)) return result;
        // The count goes first, as the client's reader expects, and so before it is known whether
        // each holder can be written.
        outs.U32(static_cast<std::uint32_t>(statistics.size()));
        for (const any_struct_t& holder : statistics) {
            if (!WriteHeldStatistic(outs, holder)) {
                // One wrong holder fails the whole call. With three holders and a bad second one,
                // the count 3 and the first record are already in outs and must not go out with an
                // error.
                outs.Bytes().clear();
                return errUnexpected;
            }
        }
        return result;
    }
    case ops::kGetOdsStatistics: {
        if (!in.AtEnd()) return errBadData;
        vul::ScanStatistic statistic;
        const result_t result = taskManager->GetOdsStatistics(statistic);
        if (OXA_SUCCEEDED(result)) WriteScanStatistic(outs, statistic);
        return result;
    }
    case ops::kDeleteStatistic: {
        vul::OxsStatistic statistic;
        if (!ReadOxsStatistic(in, statistic) || !in.AtEnd()) return errBadData;
        return taskManager->DeleteStatistic(statistic);
    }
    default:
        // An unknown operation is refused without reading its arguments.
        return errMethodNotFound;
    }
}

// Any operation other than kCanBeStarted is run as CanBeStopped, so the caller must route only
// these two here.
result_t DispatchTaskPolicy(vul::IPolicyProvider* provider, std::uint32_t operation, Reader& in, Writer& outs) {
    types::string16_t name;
    if (!in.String16(name) || !in.AtEnd()) return errBadData;
    // Starts as a refusal, so a provider that succeeds without setting it yields false and not an
    // undefined value.
    bool allowed = false;
    const result_t result = operation == ops::kCanBeStarted ? provider->CanBeStarted(name, allowed)
                                                            : provider->CanBeStopped(name, allowed);
    if (OXA_SUCCEEDED(result)) outs.Bool(allowed);
    return result;
}

}  // namespace oxa::remoting
