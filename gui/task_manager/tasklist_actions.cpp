/*
 * Builds the task lists shown by the pages and passes task commands on to the service's task
 * manager. GetTaskList does the central work: it joins the listed tasks with statistics whose task
 * is gone, adds schedule and permissions, and keeps what a match function accepts. The typed lists
 * and GetTaskInfo are filters over it. The typed lists also remember their last good result in the
 * object and hand it out when a call fails. Exceptions are turned into result codes in the public
 * calls around GetTaskList, which itself lets them through.
 */
#include "gui/task_manager/tasklist_actions.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>

#include "gui/common/policy_queries.h"
#include "gui/nulo_gui_app.h"
#include "gui/task_manager/task_names.h"
#include "oxa/datetime.h"
#include "oxa/exception.h"
#include "oxa/text.h"
#include "oxa/trace.h"
#include "platform/include/service/policy_provider.h"
#include "platform/include/service/task_manager.h"

namespace vul::gui {

namespace {

using oxa::types::string16_t;

// Ticks in the three days that a statistics-only entry's last start lies before its statistics.
constexpr std::int64_t kStatisticsStartOffsetTicks = 2592000000000LL;

// A set of task types that owns its strings. Contains builds its key from pointer and length, so
// the whole text has to match: "ods" or "ODS " is not found in a set holding "ODS".
struct TypeSet {
  explicit TypeSet(std::initializer_list<const char16_t*> types) {
    for (const char16_t* type : types) set.insert(std::u16string(type));
  }
  bool Contains(const string16_t& type) const { return set.count(std::u16string(type.data(), type.size())) != 0; }
  std::unordered_set<std::u16string> set;
};

// Built once per process on first use (a function-local static is initialised once), read-only after.
const TypeSet& OnDemandScanTypes() {
  static const TypeSet types{task_types::ODS, task_types::MemoryScan, task_types::BootScan,
                             task_types::ContainerScan};
  return types;
}
const TypeSet& IntegrityCheckTypes() {
  static const TypeSet types{task_types::ODFIM};
  return types;
}
const TypeSet& UpdateTypes() {
  static const TypeSet types{task_types::Update};
  return types;
}
// These are the types whose start and stop rights GetTaskList asks of the policy provider one task
// at a time. A type must not also be in the scan or update sets, because those are tested first
// there and would take the rights from the general user permissions instead.
const TypeSet& MonitoringTypes() {
  static const TypeSet types{task_types::OAS,        task_types::Firewall,      task_types::AntiVarlok,
                             task_types::OAFIM,      task_types::WTP,           task_types::AppControl,
                             task_types::DeviceControl, task_types::RDS,        task_types::BehaviorDetection,
                             task_types::NTP};
  return types;
}

// Copies the text into a standard string so that it can serve as a map key. Statistics are stored
// and erased through this same conversion, which is what makes a task and its statistics meet
// under one key.
std::u16string Key(const string16_t& text) { return std::u16string(text.data(), text.size()); }

// One command of the task manager, addressed by id text or name.
using Command = result_t (vul::IVulTaskManager::*)(const string16_t&, vul::IVulTaskManager::ErrorText&);

// Shared body of the start, stop, pause and resume calls; the member pointer selects the service
// method and the remaining texts serve only the trace. A failure reported by the command itself is
// returned unchanged. An exception, including the one raised when the task manager interface
// cannot be obtained, becomes result 1, so the caller cannot tell those causes apart.
result_t RunCommand(oxa::IServiceLocator* remoteSl, const std::string& taskIdOrName, Command command,
                    const char* operation, const char* tryText, const char* expression, const char* failText) {
  try {
    oxa::objptr_t<vul::IVulTaskManager> taskManager;
    OXA_CHECK_RESULT_THROW(oxa::GetInterfaceFrom(remoteSl, taskManager), "Cannot get interface IVulTaskManager");
    OXA_TRACE_INFO(GetTracer(), tryText << taskIdOrName);
    const string16_t key = oxa::text::Cast<string16_t>(taskIdOrName);
    vul::IVulTaskManager::ErrorText error;
    const result_t result = (taskManager.get()->*command)(key, error);
    if (OXA_FAILED(result)) {
      OXA_TRACE_FAILED_RESULT(GetTracer(), result, expression, failText);
      return result;
    }
    return oxa::sOk;
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), operation);
    return OXA_RESULT(1);
  }
}

}  // namespace

bool IsOnDemandScanType(const string16_t& taskType) { return OnDemandScanTypes().Contains(taskType); }
bool IsIntegrityCheckTaskType(const string16_t& taskType) { return IntegrityCheckTypes().Contains(taskType); }
// Integrity checks count as scans here, so an ODFIM task appears in the scan list beside ODS tasks
// and gets its start and stop rights by the same rule.
bool IsScanTaskType(const string16_t& taskType) {
  return IsOnDemandScanType(taskType) || IsIntegrityCheckTaskType(taskType);
}
bool IsUpdateTaskType(const string16_t& taskType) { return UpdateTypes().Contains(taskType); }

// These three predicates serve as match functions for GetTaskList. They take the core record
// because the filter also runs on records built from statistics, before a page entry exists.
bool IsScanTask(const vul::core::TaskInfo& task) { return IsScanTaskType(task.taskType); }
bool IsUpdateTask(const vul::core::TaskInfo& task) { return IsUpdateTaskType(task.taskType); }
bool IsMonitoringTask(const vul::core::TaskInfo& task) { return MonitoringTypes().Contains(task.taskType); }

// The locator is ignored: every call that needs the service receives its own, so the object holds
// no connection, just the remembered lists.
OnDemandTaskListActions::OnDemandTaskListActions(oxa::IServiceLocator*) {}

// Reads a decimal id with an optional sign. Empty text, a lone sign, a character that is not a
// digit, or a number over 64 bits gives 0, and so does "0" itself, so 0 cannot be told from "not a
// number". Parsing never stops early: "12a" gives 0, not 12.
std::uint64_t OnDemandTaskListActions::ParseTaskId(const string16_t& text) noexcept {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i == text.size()) return 0;
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < u'0' || c > u'9') return 0;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - u'0');
    // Tests before multiplying, since unsigned arithmetic would wrap silently. With value
    // 1844674407370955161, digit 5 passes and yields the largest 64-bit number, while for digit 6
    // the limit falls to 1844674407370955160 and the text is rejected.
    if (value > (UINT64_MAX - digit) / 10) return 0;  // overflow
    value = value * 10 + digit;
  }
  // Negates modulo 2^64, so "-1" becomes 18446744073709551615 and "-0" stays 0.
  return negative ? (~value + 1) : value;
}

// Works in two passes: first the tasks the service lists, then the statistics left without a task.
// Failure to get either interface, the task list or the statistics ends the call with that result;
// a failed schedule or policy question is only traced and the task stays. There is no catch here,
// so a caller must expect exceptions and must not rely on the list's contents after one.
result_t OnDemandTaskListActions::GetTaskList(oxa::IServiceLocator* remoteSl, const MatchFunction& match,
                                              TaskList& taskList) {
  OXA_TRACE_INFO(GetTracer(),
                 "result_t vul::gui::OnDemandTaskListActions::GetTaskList(oxa::IServiceLocator*, const "
                 "MatchFunction&, oxa::types::vector_t<vul::gui::TaskInfo>&)");
  // Emptied before the first call that can fail, so an early return cannot leave the caller with
  // entries from a previous call that look current.
  taskList.clear();

  oxa::objptr_t<vul::IVulTaskManager> taskManager;
  result_t result = oxa::GetInterfaceFrom(remoteSl, taskManager);
  if (OXA_FAILED(result)) {
    OXA_TRACE_FAILED_RESULT(GetTracer(), result, "oxa::GetInterface(remoteSl, taskManager.Ref())",
                            "Cannot get interface IVulTaskManager");
    return result;
  }
  oxa::types::vector_t<vul::core::TaskInfo> fullTaskList;
  vul::IVulTaskManager::ErrorText error;
  result = taskManager->GetTaskList(fullTaskList, error);
  if (OXA_FAILED(result)) {
    OXA_TRACE_FAILED_RESULT(GetTracer(), result, "taskManager->GetTaskList(fullTaskList)",
                            "Error while taking task list.");
    return result;
  }
  oxa::types::vector_t<oxa::any_struct_t> statistics;
  // The same error holder serves both service calls; it is emptied in between so that nothing from
  // the first is carried into the second.
  error.reset();
  result = taskManager->GetStatistics(statistics, error);
  if (OXA_FAILED(result)) {
    OXA_TRACE_FAILED_RESULT(GetTracer(), result, "taskManager->GetStatistics(statistics)",
                            "Error while taking statistics list.");
    return result;
  }

  // By task name, in ascending order of UTF-16 code units; the first record of a name stays.
  std::map<std::u16string, vul::OxsStatistic> statisticsByName;
  // The records are copied out of their holders, so the map stays valid on its own. emplace does
  // not overwrite, which is what keeps the first record when a name occurs twice.
  for (const oxa::any_struct_t& holder : statistics) {
    const vul::OxsStatistic& statistic = oxa::utils::AnyptrCast<vul::OxsStatistic>(holder);
    statisticsByName.emplace(Key(statistic.taskName), statistic);
  }

  bool allowUserManageLocalTasks = false;
  bool allowUserManageGroupTasks = false;
  // A failed query leaves both false.
  (void)vul::gui::policy::IsUserManageTasksAllowed(allowUserManageLocalTasks, allowUserManageGroupTasks);
  OXA_TRACE_INFO(GetTracer(), "Read from product: " << "allowUserManageLocalTasks = " << allowUserManageLocalTasks
                                                    << ", allowUserManageGroupTasks = "
                                                    << allowUserManageGroupTasks);

  // Fetched even when the filter accepts only scan or update tasks, which do not use it, so a
  // missing policy provider fails those lists too.
  oxa::objptr_t<vul::IPolicyProvider> policyProvider;
  result = oxa::GetInterfaceFrom(remoteSl, policyProvider);
  if (OXA_FAILED(result)) {
    OXA_TRACE_FAILED_RESULT(GetTracer(), result, "oxa::GetInterface(remoteSl, policyProvider.Ref())",
                            "Cannot get interface IPolicyProvider");
    return result;
  }

  // Room for the listed tasks only; statistics-only entries may make the list grow further.
  taskList.reserve(fullTaskList.size());
  const std::uint32_t ownUserId = static_cast<std::uint32_t>(::getuid());
  for (const vul::core::TaskInfo& task : fullTaskList) {
    // Crossed off before the filter on purpose. What stays in the map then belongs to no listed
    // task, whichever filter is used. Erasing after the filter would leave the statistics of
    // rejected tasks behind, and the second pass would treat those tasks as gone.
    statisticsByName.erase(Key(task.taskName));
    if (!match(task)) continue;

    vul::gui::TaskInfo entry(task);
    // Replaces whatever the service put in this field: of the listed tasks, just the temporary
    // ones are offered for deletion.
    entry.cannotBeDeleted = !task.isTemporary;

    // The schedule is asked for by name, not id. If that fails the task is still listed, since an
    // entry without a schedule is more useful to a page than a missing task.
    const result_t scheduleResult = taskManager->GetTaskSchedule(task.taskName, entry.scheduleInfo);
    if (OXA_FAILED(scheduleResult)) {
      OXA_TRACE_WARNING(GetTracer(), "Cannot get schedule for " << task.taskName);
    }

    bool canBeStarted = false;
    bool canBeStopped = false;
    // Scan and update tasks follow the user permissions read above: the group permission when the
    // task has a central management name, the local one otherwise. All other types, including
    // those in no set, go to the else branch and are decided by the policy provider for each task.
    if (IsScanTaskType(task.taskType) || IsUpdateTaskType(task.taskType)) {
      const bool isFleetDesk = !task.fcTaskName.empty();
      OXA_TRACE_INFO(GetTracer(), "Task " << task.taskName << " is update or scan task, isFleetDesk = " << isFleetDesk);
      canBeStarted = isFleetDesk ? allowUserManageGroupTasks : allowUserManageLocalTasks;
      canBeStopped = canBeStarted;
      // Stopping is narrower than starting. If local tasks may be managed and user 1000 looks at a
      // temporary task owned by user 1001, canBeStarted stays true and canBeStopped turns false. A
      // temporary task without an owner is not restricted here.
      if (task.isTemporary && task.owner && task.owner->userId != ownUserId) canBeStopped = false;
    } else {
      OXA_TRACE_INFO(GetTracer(), "Task " << task.taskName << " is monitoring task");
      bool answer = false;
      if (OXA_FAILED(policyProvider->CanBeStarted(task.taskName, answer))) {
        OXA_TRACE_WARNING(GetTracer(), "Cannot get policy (CanBeStarted) settings for " << task.taskName);
        // A failed question counts as "no", even if the call had already written something into
        // answer.
        answer = false;
      }
      canBeStarted = answer;
      // Reset so that the answer about starting cannot pass for the answer about stopping.
      answer = false;
      if (OXA_FAILED(policyProvider->CanBeStopped(task.taskName, answer))) {
        OXA_TRACE_WARNING(GetTracer(), "Cannot get policy (CanBeStopped) settings for " << task.taskName);
        answer = false;
      }
      canBeStopped = answer;
    }
    OXA_TRACE_INFO(GetTracer(), "canBeStarted = " << canBeStarted << ", canBeStopped = " << canBeStopped);
    entry.canBeStarted = canBeStarted;
    entry.canBeStopped = canBeStopped;
    entry.hasRemoteTask = true;
    entry.hasRemoteStatistics = false;
    taskList.push_back(std::move(entry));
  }

  // Whatever is left has statistics but no listed task. Each record is dressed up as a stopped
  // task so that the same filters and pages can handle it.
  for (const auto& [name, statistic] : statisticsByName) {
    (void)name;
    // A stored time of -1 is replaced by the current time. A time below -1 throws, which ends the
    // whole call, not just this record.
    const oxa::LocalDateTime t = vul::StatisticsTimeToLocal(statistic.statisticsTime);
    vul::core::TaskInfo task;
    task.taskId = statistic.taskId;
    task.taskName = statistic.taskName;
    task.taskType = statistic.taskType;
    task.isTemporary = statistic.isTemporary;
    task.state = vul::core::TaskStateStopped;
    task.settings = statistic.settings;
    // The real start is not in the record, so it is set three days before the statistics time. For
    // t = 17000000000000000 ticks, secondTime becomes 1700000000 and lastStartTime 1699740800,
    // which is 259200 seconds less.
    task.lastStartTime = (t - kStatisticsStartOffsetTicks) / oxa::datetime::ticksPerSecond;
    task.secondTime = t / oxa::datetime::ticksPerSecond;
    task.cannotBeDeleted = false;
    // The filter runs only after the fields are filled, because it may look at the type, the name
    // or the id.
    if (!match(task)) continue;
    vul::gui::TaskInfo entry(task);
    // The two flags are opposites in every entry made here, and DeleteTask relies on them to
    // choose between deleting a task and deleting its statistics.
    entry.hasRemoteTask = false;
    entry.hasRemoteStatistics = true;
    // The full record is kept because DeleteTask has to hand it back to the service; the name or
    // id alone would not do.
    entry.statistics = statistic;
    taskList.push_back(std::move(entry));
  }

  // Puts both kinds of entry into one order by id. Entries with equal ids may come out in either
  // order, as std::sort is not stable.
  std::sort(taskList.begin(), taskList.end(),
            [](const vul::gui::TaskInfo& a, const vul::gui::TaskInfo& b) { return a.taskId < b.taskId; });
  OXA_TRACE_VERBOSE(GetTracer(), "Size of tasklist: " << static_cast<unsigned long>(taskList.size()));
  return oxa::sOk;
}

namespace {

// Runs GetTaskList and keeps a copy of each good result in lastGood. On a failed result or an
// exception, taskList is replaced by that copy and 1 is returned, so a page can go on showing the
// previous tasks while still learning that they are old. The service's own error code reaches the
// trace only.
result_t TypedTaskList(OnDemandTaskListActions& actions, oxa::IServiceLocator* remoteSl,
                       const OnDemandTaskListActions::MatchFunction& match, OnDemandTaskListActions::TaskList& taskList,
                       OnDemandTaskListActions::TaskList& lastGood, const char* operation) {
  try {
    const result_t result = actions.GetTaskList(remoteSl, match, taskList);
    if (OXA_SUCCEEDED(result)) {
      lastGood = taskList;
      return oxa::sOk;
    }
    // There is no return here: this path and the exception path both go on to the fallback below.
    OXA_TRACE_ERROR(GetTracer(), operation << " cannot get task list, use previous value");
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), (std::string(operation) + " cannot get task list, use previous value").c_str());
  }
  taskList = lastGood;
  return OXA_RESULT(1);
}

}  // namespace

result_t OnDemandTaskListActions::GetScanTaskList(oxa::IServiceLocator* remoteSl, TaskList& taskList) {
  OXA_TRACE_INFO(GetTracer(),
                 "result_t vul::gui::OnDemandTaskListActions::GetScanTaskList(oxa::IServiceLocator*, "
                 "oxa::types::vector_t<vul::gui::TaskInfo>&)");
  return TypedTaskList(*this, remoteSl, &IsScanTask, taskList, lastScanTaskList, "GetScanTaskList");
}

result_t OnDemandTaskListActions::GetUpdateTaskList(oxa::IServiceLocator* remoteSl, TaskList& taskList) {
  OXA_TRACE_INFO(GetTracer(),
                 "result_t vul::gui::OnDemandTaskListActions::GetUpdateTaskList(oxa::IServiceLocator*, "
                 "oxa::types::vector_t<vul::gui::TaskInfo>&)");
  return TypedTaskList(*this, remoteSl, &IsUpdateTask, taskList, lastUpdateTaskList, "GetUpdateTaskList");
}

// Same scheme as the typed lists, but only ids are handed out and remembered. Statistics-only
// entries of a monitoring type add their ids too, because they pass the same filter.
result_t OnDemandTaskListActions::GetMonitoringTaskList(oxa::IServiceLocator* remoteSl, TaskIdList& ids) {
  OXA_TRACE_INFO(GetTracer(),
                 "result_t vul::gui::OnDemandTaskListActions::GetMonitoringTaskList(oxa::IServiceLocator*, "
                 "oxa::types::vector_t<long unsigned int>&)");
  try {
    TaskList list;
    const result_t result = GetTaskList(remoteSl, &IsMonitoringTask, list);
    if (OXA_SUCCEEDED(result)) {
      for (const vul::gui::TaskInfo& task : list) ids.push_back(static_cast<unsigned long>(task.taskId));
      lastMonitoringTaskIds = ids;
      return oxa::sOk;
    }
    OXA_TRACE_ERROR(GetTracer(), "GetMonitoringTaskList" << " cannot get task list, use previous value");
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "GetMonitoringTaskList cannot get task list, use previous value");
  }
  // Overwrites ids that may have been added before an exception, so the caller gets the last
  // complete set and not a partial one.
  ids = lastMonitoringTaskIds;
  return OXA_RESULT(1);
}

// Finds one task by building the filtered list and insisting on a single match. Unlike the typed
// lists it has no remembered value to fall back on, and taskInfo is written only after that match
// is found.
result_t OnDemandTaskListActions::GetTaskInfo(oxa::IServiceLocator* remoteSl, const std::string& taskIdOrName,
                                              vul::gui::TaskInfo& taskInfo) {
  static const char* const signature =
      "result_t vul::gui::OnDemandTaskListActions::GetTaskInfo(oxa::IServiceLocator*, const std::string&, "
      "vul::gui::TaskInfo&)";
  OXA_TRACE_INFO(GetTracer(), signature << "(..., " << taskIdOrName << ", ...)");
  try {
    const string16_t key = oxa::text::Cast<string16_t>(taskIdOrName);
    // A name such as Scan_File parses to id 0; the filter receives both the text and the number,
    // so the caller need not say which one was meant.
    const std::uint64_t id = ParseTaskId(key);
    TaskList taskList;
    const result_t result = GetTaskList(remoteSl, IsTaskByTaskIdOrName(key, id), taskList);
    if (OXA_FAILED(result)) {
      OXA_TRACE_FAILED_RESULT(GetTracer(), result,
                              "GetTaskList(remoteSl, IsTaskByTaskIdOrName(oxa::text::Cast<oxa::string16_t>("
                              "taskIdOrName)), taskList)",
                              "");
      return result;
    }
    OXA_TRACE_INFO(GetTracer(), signature << "(..., " << taskIdOrName << ", ...) found "
                                          << static_cast<unsigned long>(taskList.size()) << " tasks");
    // No match is reported as denied access. The caller gets the same answer for a task that does
    // not exist, since an empty list does not show the difference.
    if (taskList.empty()) {
      OXA_TRACE_IMPORTANT(GetTracer(), (oxa::detail::SourceLocation{__FILE__, __LINE__})
                                           << ", current user doesn't have an access to " << taskIdOrName);
      return oxa::errAccessDenied;
    }
    // Several matches are an error, because picking one could show or act on the wrong task.
    if (taskList.size() > 1) return OXA_RESULT(1);
    taskInfo = taskList.at(0);
    return oxa::sOk;
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "");
    OXA_TRACE_ERROR(GetTracer(), "GetTaskInfo" << "() cannot get task settings");
    return OXA_RESULT(1);
  }
}

// The text goes to the service as given, as an id or a name. The canBeStarted flag of a list entry
// is not looked at here; the service's result decides.
result_t OnDemandTaskListActions::StartTask(oxa::IServiceLocator* remoteSl, const std::string& taskIdOrName) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::OnDemandTaskListActions::StartTask(oxa::IServiceLocator*, const "
                              "std::string&)");
  return RunCommand(remoteSl, taskIdOrName, &vul::IVulTaskManager::StartTask, "StartTask", "Try to start task ",
                    "taskManager->StartTask(oxa::text::Cast<oxa::string16_t>(taskIdOrName))", "Cannot start task");
}

result_t OnDemandTaskListActions::StopTask(oxa::IServiceLocator* remoteSl, const std::string& taskIdOrName) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::OnDemandTaskListActions::StopTask(oxa::IServiceLocator*, const "
                              "std::string&)");
  return RunCommand(remoteSl, taskIdOrName, &vul::IVulTaskManager::StopTask, "StopTask", "Try to stop task ",
                    "taskManager->StopTask(oxa::text::Cast<oxa::string16_t>(taskIdOrName))", "Cannot stop task");
}

result_t OnDemandTaskListActions::PauseTask(oxa::IServiceLocator* remoteSl, const std::string& taskIdOrName) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::OnDemandTaskListActions::PauseTask(oxa::IServiceLocator*, const "
                              "std::string&)");
  return RunCommand(remoteSl, taskIdOrName, &vul::IVulTaskManager::PauseTask, "PauseTask", "Try to pause task ",
                    "taskManager->PauseTask(oxa::text::Cast<oxa::string16_t>(taskIdOrName))", "Cannot pause task");
}

result_t OnDemandTaskListActions::ResumeTask(oxa::IServiceLocator* remoteSl, const std::string& taskIdOrName) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::OnDemandTaskListActions::ResumeTask(oxa::IServiceLocator*, const "
                              "std::string&)");
  return RunCommand(remoteSl, taskIdOrName, &vul::IVulTaskManager::ResumeTask, "ResumeTask", "Try to resume task ",
                    "taskManager->ResumeTask(oxa::text::Cast<oxa::string16_t>(taskIdOrName))", "Cannot resume task");
}

// The predefined name is UTF-16 while StartTask takes narrow text, so it is converted here and
// converted back in RunCommand. The conversion has its own try because it happens outside the one
// in RunCommand.
result_t OnDemandTaskListActions::StartRollbackTask(oxa::IServiceLocator* remoteSl) {
  OXA_TRACE_INFO(GetTracer(),
                 "result_t vul::gui::OnDemandTaskListActions::StartRollbackTask(oxa::IServiceLocator*)");
  std::string name;
  try {
    name = oxa::text::Utf16ToUtf8(string16_t(task_names::Rollback));
  } catch (...) {
    return OXA_RESULT(1);
  }
  return StartTask(remoteSl, name);
}

// Acts on the two flags of the entry, so it needs one that came from GetTaskList: a default-made
// TaskInfo has both false, and the call then deletes nothing and still succeeds. If both were set,
// the task would go first and a failure there would leave the statistics in place.
result_t OnDemandTaskListActions::DeleteTask(oxa::IServiceLocator* remoteSl, const vul::gui::TaskInfo& taskInfo) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::OnDemandTaskListActions::DeleteTask(oxa::IServiceLocator*, const "
                              "vul::gui::TaskInfo&)");
  try {
    oxa::objptr_t<vul::IVulTaskManager> taskManager;
    OXA_CHECK_RESULT_THROW(oxa::GetInterfaceFrom(remoteSl, taskManager), "Cannot get interface IVulTaskManager");
    OXA_TRACE_INFO(GetTracer(), "Try to delete task " << static_cast<unsigned long long>(taskInfo.taskId)
                                                      << ", hasRemoteTask=" << taskInfo.hasRemoteTask
                                                      << ", hasRemoteStatistics=" << taskInfo.hasRemoteStatistics);
    if (taskInfo.hasRemoteTask) {
      OXA_TRACE_INFO(GetTracer(), "Deleting task");
      vul::IVulTaskManager::ErrorText error;
      const result_t result = taskManager->DeleteTask(taskInfo.taskName, error);
      if (OXA_FAILED(result)) {
        OXA_TRACE_FAILED_RESULT(GetTracer(), result, "taskManager->DeleteTask(taskInfo.taskName)", "Cannot delete task");
        return result;
      }
    }
    if (taskInfo.hasRemoteStatistics) {
      OXA_TRACE_INFO(GetTracer(), "Deleting statistics");
      // The flag and the copy are separate fields, so the optional is tested before it is
      // dereferenced below.
      if (!taskInfo.statistics) {
        OXA_TRACE_ERROR(GetTracer(), "No local statistics copy, cannot remove remote!");
        return oxa::errUnspecified;
      }
      const result_t result = taskManager->DeleteStatistic(*taskInfo.statistics);
      if (OXA_FAILED(result)) {
        OXA_TRACE_FAILED_RESULT(GetTracer(), result, "taskManager->DeleteStatistic(taskInfo.statistics.get())",
                                "Cannot delete statistics");
        return result;
      }
    }
    return oxa::sOk;
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "DeleteTask");
    return OXA_RESULT(1);
  }
}

result_t OnDemandTaskListActions::GetTaskStatistics(oxa::IServiceLocator* remoteSl, const string16_t& taskName,
                                                    vul::OxsStatistic& statistic) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::OnDemandTaskListActions::GetTaskStatistics(oxa::IServiceLocator*, "
                              "const string16_t&, vul::OxsStatistic&)");
  try {
    oxa::objptr_t<vul::IVulTaskManager> taskManager;
    result_t result = oxa::GetInterfaceFrom(remoteSl, taskManager);
    if (OXA_FAILED(result)) {
      OXA_TRACE_FAILED_RESULT(GetTracer(), result, "oxa::GetInterface(remoteSl, taskManager.Ref())",
                              "Cannot get interface IVulTaskManager");
      return result;
    }
    oxa::any_struct_t statistics;
    vul::IVulTaskManager::ErrorText error;
    result = taskManager->GetStatistic(taskName, statistics, error);
    if (OXA_FAILED(result)) {
      OXA_TRACE_FAILED_RESULT(GetTracer(), result, "taskManager->GetStatistic(taskName, statistics)",
                              "Cannot get statistics for task " << taskName);
      return result;
    }
    // Copies the record out, since the holder is local and ends with this call. Until this line
    // the caller's record is untouched, and a failure while unpacking is caught below and returned
    // as 1.
    statistic = oxa::utils::AnyptrCast<vul::OxsStatistic>(statistics);
    return oxa::sOk;
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "GetTaskStatistics");
    return OXA_RESULT(1);
  }
}

result_t OnDemandTaskListActions::GetOnDemandTasksStatistic(oxa::IServiceLocator* remoteSl,
                                                            vul::ScanStatistic& statistic) {
  OXA_TRACE_INFO(GetTracer(),
                 "result_t vul::gui::OnDemandTaskListActions::GetOnDemandTasksStatistic(oxa::IServiceLocator*, "
                 "vul::ScanStatistic&)");
  try {
    oxa::objptr_t<vul::IVulTaskManager> taskManager;
    result_t result = oxa::GetInterfaceFrom(remoteSl, taskManager);
    if (OXA_FAILED(result)) {
      OXA_TRACE_FAILED_RESULT(GetTracer(), result, "oxa::GetInterface(remoteSl, taskManager.Ref())",
                              "Cannot get interface IVulTaskManager");
      return result;
    }
    // The caller's counters are passed straight to the service without a local copy in between, so
    // use them only when the result is a success.
    result = taskManager->GetOdsStatistics(statistic);
    if (OXA_FAILED(result)) {
      OXA_TRACE_FAILED_RESULT(GetTracer(), result, "taskManager->GetOdsStatistics(statistic)",
                              "Cannot get OnDemand statistics");
      return result;
    }
    return oxa::sOk;
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "GetOnDemandTasksStatistic");
    return OXA_RESULT(1);
  }
}

}  // namespace vul::gui
