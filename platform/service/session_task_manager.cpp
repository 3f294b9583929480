/*
 * Answers one client's task-manager calls, and the per-task questions put to its policy provider,
 * out of the shared world. A call first looks for a scripted answer; unless that is a failure, the
 * call goes on to the task world with the peer's role, and it ends with a journal entry that holds
 * the result. The five commands share one path, which also applies the policy's locks and the
 * world's rights and only queues the change. TaskEvent later turns a queued change into the event
 * that the task thread sends to the clients.
 */
#include "platform/service/session_task_manager.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "platform/remoting/heap_allocator.h"
#include "platform/service/event_hub.h"
#include "platform/service/event_json.h"
#include "platform/service/session_settings_services.h"
#include "platform/service/world.h"
#include "vul_utils/event.h"

namespace mivo::standin {

namespace {

using oxa::types::string16_t;

// Builds the journal's arguments for a call with one string: KeyArgs("taskName", u"Update") gives
// {"taskName":"Update"}.
Json::Value KeyArgs(const char* name, const string16_t& key) {
    Json::Value args(Json::objectValue);
    args[name] = Utf16ToUtf8(key);
    return args;
}

vul::AdditionalField Field(vul::types::AdditionalName::Type id, oxa::types::variant_t value) {
    return vul::AdditionalField{id, std::move(value)};
}

// Whether the world's policy fixes the state of the task that the key names (by its decimal id or
// its name): the task's name is among the names the policy locks. Nobody switches such a task.
bool LockedByPolicy(const World& world, const string16_t& key) {
    // The policy is read at each check, so a policy set while clients are connected counts from
    // their next call. Without a policy no task is locked.
    const std::optional<WorldPolicy> policy = world.Policy();
    if (!policy) return false;
    std::string name = Utf16ToUtf8(key);
    // Fewer than 20 digits always fit into 64 bits, so std::stoull below cannot throw for
    // overflow. A longer run of digits is simply treated as a name.
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos && name.size() < 20) {
        vul::core::TaskInfo task;
        // The policy locks by name, so an id is exchanged for its task's name: if task 2 is called
        // "Update", the key "2" is looked up as "Update". An id that no task has keeps its digits
        // and is compared as they stand.
        if (world.Tasks().Find(std::stoull(name), task)) name = Utf16ToUtf8(task.taskName);
    }
    return std::find(policy->locked.begin(), policy->locked.end(), name) != policy->locked.end();
}

}  // namespace

// Carries the task's state together with the state before it, so a receiver can tell what kind of
// step it was without remembering earlier events.
vul::Event TaskEvent(const TaskChange& change) {
    vul::Event event;
    event.type = static_cast<vul::types::EventName::Type>(change.eventType);
    event.date = static_cast<std::int64_t>(std::time(nullptr));
    using vul::types::AdditionalName;
    event.additionalData.push_back(Field(AdditionalName::TaskId, change.task.taskId));
    event.additionalData.push_back(Field(AdditionalName::TaskName, change.task.taskName));
    event.additionalData.push_back(Field(AdditionalName::TaskType, change.task.taskType));
    event.additionalData.push_back(Field(AdditionalName::TaskState, change.task.state));
    event.additionalData.push_back(Field(AdditionalName::PrevTaskState, change.previousState));
    // The one progress value travels under a name that depends on the event's type; an event of
    // another type has no progress field.
    if (change.eventType == vul::types::EventName::ODSProgressChanged)
        event.additionalData.push_back(Field(AdditionalName::ODSProgress, change.progress));
    if (change.eventType == vul::types::EventName::UpdateProgressChanged)
        event.additionalData.push_back(Field(AdditionalName::UpdateProgress, change.progress));
    return event;
}

// Turns a failure to read the role into 0, a role without any bits, so the calls still reach the
// task world and are decided there. The role is read anew for each call, not kept from the start
// of the session.
std::uint32_t SessionTaskManager::Role() const {
    std::uint32_t role = 0;
    if (OXA_FAILED(RoleOfPeer(m_world, m_peer, *m_groupRole, role))) return 0;
    return role;
}

result_t SessionTaskManager::GetTaskList(oxa::types::vector_t<vul::core::TaskInfo>& tasks, ErrorText&) {
    // No scripted answer counts as success and lets the call go on. A scripted failure is returned
    // as it is, without asking the task world; a scripted success code is replaced by the result
    // of the real operation.
    result_t result = m_world.Tasks().Answer("GetTaskList").value_or(oxa::sOk);
    Json::Value outs(Json::objectValue);
    if (OXA_SUCCEEDED(result)) {
        oxa::types::vector_t<vul::core::TaskInfo> visible;
        result = m_world.Tasks().List(Role(), visible);
        // The count is journaled even when List fails; after a scripted failure the journal's
        // outputs stay an empty object.
        outs["count"] = static_cast<Json::UInt64>(visible.size());
        // The caller's list is replaced only on success, so a failed call leaves it as it was.
        if (OXA_SUCCEEDED(result)) tasks = std::move(visible);
    }
    m_world.Journal(m_peer, "IVulTaskManager.GetTaskList", Json::Value(Json::objectValue), result, outs);
    return result;
}

result_t SessionTaskManager::GetTaskSchedule(const string16_t& taskName, vul::core::TaskScheduleInfo& schedule) {
    result_t result = m_world.Tasks().Answer("GetTaskSchedule").value_or(oxa::sOk);
    if (OXA_SUCCEEDED(result)) result = m_world.Tasks().Schedule(Role(), taskName, schedule);
    m_world.Journal(m_peer, "IVulTaskManager.GetTaskSchedule", KeyArgs("taskName", taskName), result);
    return result;
}

// The checks run in a fixed order: scripted answer, policy lock, then the role and rights in the
// task world. The first failure ends them, and nothing is queued.
result_t SessionTaskManager::Run(TaskCommand command, const char* call, const string16_t& key, ErrorText& error) {
    result_t result = m_world.Tasks().Answer(call).value_or(oxa::sOk);
    // The lock is checked before the role, so it holds for every role. Deleting is exempt, since
    // the lock fixes a task's state and not its existence.
    if (OXA_SUCCEEDED(result) && command != TaskCommand::Delete && LockedByPolicy(m_world, key))
        result = oxa::errAccessDenied;
    if (OXA_SUCCEEDED(result)) {
        const WorldRights rights = m_world.Rights();
        // When reading the rights is scripted to fail, both count as not given, whatever their
        // flags say.
        const bool local = OXA_SUCCEEDED(rights.answer) && rights.local;
        const bool group = OXA_SUCCEEDED(rights.answer) && rights.group;
        // The change is queued for the service's task thread, which announces it (a command never
        // ends a run by itself: a stopped scan or update leaves the record as it was).
        result = m_world.Tasks().Command(Role(), m_peer.uid, local, group, command, key);
    }
    if (OXA_FAILED(result)) {
        // Every failure other than errAccessDenied, a scripted one included, gets the text
        // "refused". On success the text is left untouched.
        error = Utf8ToUtf16(result == oxa::errAccessDenied ? "not allowed" : "refused");
    }
    // Refused commands are journaled too, under the method's own name, such as
    // "IVulTaskManager.StartTask".
    m_world.Journal(m_peer, std::string("IVulTaskManager.") + call, KeyArgs("key", key), result);
    return result;
}

result_t SessionTaskManager::StartTask(const string16_t& key, ErrorText& error) {
    return Run(TaskCommand::Start, "StartTask", key, error);
}
result_t SessionTaskManager::StopTask(const string16_t& key, ErrorText& error) {
    return Run(TaskCommand::Stop, "StopTask", key, error);
}
result_t SessionTaskManager::PauseTask(const string16_t& key, ErrorText& error) {
    return Run(TaskCommand::Pause, "PauseTask", key, error);
}
result_t SessionTaskManager::ResumeTask(const string16_t& key, ErrorText& error) {
    return Run(TaskCommand::Resume, "ResumeTask", key, error);
}
// Journaled under the argument name "key", like the other four commands, although the parameter is
// a task name here.
result_t SessionTaskManager::DeleteTask(const string16_t& taskName, ErrorText& error) {
    return Run(TaskCommand::Delete, "DeleteTask", taskName, error);
}

result_t SessionTaskManager::GetStatistic(const string16_t& taskName, oxa::any_struct_t& holder, ErrorText&) {
    result_t result = m_world.Tasks().Answer("GetStatistic").value_or(oxa::sOk);
    if (OXA_SUCCEEDED(result)) {
        vul::OxsStatistic statistic;
        result = m_world.Tasks().Statistic(Role(), taskName, statistic);
        if (OXA_SUCCEEDED(result)) {
            try {
                holder.assign(&statistic, vul::OxsStatisticDescriptor(), oxa::remoting::HeapAllocator());
            } catch (const std::bad_alloc&) {
                // Running out of memory becomes a result code, so the exception does not leave the
                // interface call and the journal entry below is still written.
                result = oxa::errOutOfMemory;
            }
        }
    }
    m_world.Journal(m_peer, "IVulTaskManager.GetStatistic", KeyArgs("taskName", taskName), result);
    return result;
}

result_t SessionTaskManager::GetStatistics(oxa::types::vector_t<oxa::any_struct_t>& out, ErrorText&) {
    result_t result = m_world.Tasks().Answer("GetStatistics").value_or(oxa::sOk);
    Json::Value outs(Json::objectValue);
    if (OXA_SUCCEEDED(result)) {
        std::vector<vul::OxsStatistic> statistics;
        result = m_world.Tasks().Statistics(Role(), statistics);
        try {
            // The holders are collected in a local list and handed over in one move, so running
            // out of memory halfway leaves the caller's list unchanged.
            oxa::types::vector_t<oxa::any_struct_t> holders;
            for (const vul::OxsStatistic& statistic : statistics) {
                oxa::any_struct_t holder;
                holder.assign(&statistic, vul::OxsStatisticDescriptor(), oxa::remoting::HeapAllocator());
                holders.push_back(std::move(holder));
            }
            if (OXA_SUCCEEDED(result)) out = std::move(holders);
        } catch (const std::bad_alloc&) {
            result = oxa::errOutOfMemory;
        }
        // Counts what the task world returned, not what was handed over, so it can be above zero
        // for a failed call.
        outs["count"] = static_cast<Json::UInt64>(statistics.size());
    }
    m_world.Journal(m_peer, "IVulTaskManager.GetStatistics", Json::Value(Json::objectValue), result, outs);
    return result;
}

result_t SessionTaskManager::GetOdsStatistics(vul::ScanStatistic& statistic) {
    result_t result = m_world.Tasks().Answer("GetOdsStatistics").value_or(oxa::sOk);
    if (OXA_SUCCEEDED(result)) result = m_world.Tasks().OdsCounters(Role(), statistic);
    m_world.Journal(m_peer, "IVulTaskManager.GetOdsStatistics", Json::Value(Json::objectValue), result);
    return result;
}

result_t SessionTaskManager::DeleteStatistic(const vul::OxsStatistic& statistic) {
    result_t result = m_world.Tasks().Answer("DeleteStatistic").value_or(oxa::sOk);
    // Only the task name of the given record picks what is deleted; its other fields are ignored.
    // The peer's uid goes along with the role.
    if (OXA_SUCCEEDED(result)) result = m_world.Tasks().DeleteStatistic(Role(), m_peer.uid, statistic.taskName);
    m_world.Journal(m_peer, "IVulTaskManager.DeleteStatistic", KeyArgs("taskName", statistic.taskName), result);
    return result;
}

// ---- the policy provider's per-task rights

result_t SessionPolicyProvider::CanBeStarted(const string16_t& taskName, bool& allowed) {
    std::uint32_t role = 0;
    // An unreadable role asks with no role bits, as in SessionTaskManager::Role.
    if (OXA_FAILED(RoleOfPeer(m_world, m_peer, *m_groupRole, role))) role = 0;
    result_t result = m_world.Tasks().Answer("CanBeStarted").value_or(oxa::sOk);
    if (OXA_SUCCEEDED(result)) result = m_world.Tasks().Right(role, taskName, true, allowed);
    // The lock overrides a right that the role has: the call still succeeds, but with allowed set
    // to false. This matches Run, which refuses to start or stop such a task.
    if (OXA_SUCCEEDED(result) && LockedByPolicy(m_world, taskName)) allowed = false;
    m_world.Journal(m_peer, "IPolicyProvider.CanBeStarted", KeyArgs("taskName", taskName), result);
    return result;
}

result_t SessionPolicyProvider::CanBeStopped(const string16_t& taskName, bool& allowed) {
    std::uint32_t role = 0;
    if (OXA_FAILED(RoleOfPeer(m_world, m_peer, *m_groupRole, role))) role = 0;
    result_t result = m_world.Tasks().Answer("CanBeStopped").value_or(oxa::sOk);
    // The false asks for the right to stop, where CanBeStarted passes true for the right to start.
    if (OXA_SUCCEEDED(result)) result = m_world.Tasks().Right(role, taskName, false, allowed);
    if (OXA_SUCCEEDED(result) && LockedByPolicy(m_world, taskName)) allowed = false;
    m_world.Journal(m_peer, "IPolicyProvider.CanBeStopped", KeyArgs("taskName", taskName), result);
    return result;
}

}  // namespace mivo::standin
