// The program's one client of the protection service's task manager: the task list completed with
// schedules, permissions and the statistics of tasks that are gone; the scan, update and monitoring
// lists with the last good answer as fallback; one task by id or name; the task commands and the
// statistics reads. No lock: the typed list reads change the last good lists and run on one thread;
// everything else uses only its arguments.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gui/task_manager/task_info.h"
#include "gui/task_manager/task_statistics.h"
#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"
#include "oxa/vector.h"

namespace vul::gui {

// The task-type groups of the pages.
bool IsOnDemandScanType(const oxa::types::string16_t& taskType);
bool IsIntegrityCheckTaskType(const oxa::types::string16_t& taskType);
bool IsScanTaskType(const oxa::types::string16_t& taskType);
bool IsUpdateTaskType(const oxa::types::string16_t& taskType);

// Match functions over a listed task.
bool IsScanTask(const vul::core::TaskInfo& task);
bool IsUpdateTask(const vul::core::TaskInfo& task);
bool IsMonitoringTask(const vul::core::TaskInfo& task);

class OnDemandTaskListActions {
 public:
  using MatchFunction = std::function<bool(const vul::core::TaskInfo&)>;
  using TaskList = oxa::types::vector_t<vul::gui::TaskInfo>;
  using TaskIdList = oxa::types::vector_t<unsigned long>;

  // Keeps a task with the given id when it is not 0, else a task with exactly the given name.
  class IsTaskByTaskIdOrName {
   public:
    IsTaskByTaskIdOrName(oxa::types::string16_t name, std::uint64_t id) : m_name(std::move(name)), m_id(id) {}
    bool operator()(const vul::core::TaskInfo& task) const {
      return m_id != 0 ? task.taskId == m_id : task.taskName == m_name;
    }

   private:
    oxa::types::string16_t m_name;
    std::uint64_t m_id;
  };

  // The callers pass the application's local service locator; the operations do not use it.
  explicit OnDemandTaskListActions(oxa::IServiceLocator* localSl);

  result_t GetTaskList(oxa::IServiceLocator* remoteSl, const MatchFunction& match, TaskList& taskList);
  result_t GetScanTaskList(oxa::IServiceLocator* remoteSl, TaskList& taskList);
  result_t GetUpdateTaskList(oxa::IServiceLocator* remoteSl, TaskList& taskList);
  result_t GetMonitoringTaskList(oxa::IServiceLocator* remoteSl, TaskIdList& ids);
  result_t GetTaskInfo(oxa::IServiceLocator* remoteSl, const std::string& taskIdOrName, vul::gui::TaskInfo& taskInfo);

  result_t StartTask(oxa::IServiceLocator* remoteSl, const std::string& taskIdOrName);
  result_t StopTask(oxa::IServiceLocator* remoteSl, const std::string& taskIdOrName);
  result_t PauseTask(oxa::IServiceLocator* remoteSl, const std::string& taskIdOrName);
  result_t ResumeTask(oxa::IServiceLocator* remoteSl, const std::string& taskIdOrName);
  result_t StartRollbackTask(oxa::IServiceLocator* remoteSl);
  result_t DeleteTask(oxa::IServiceLocator* remoteSl, const vul::gui::TaskInfo& taskInfo);

  result_t GetTaskStatistics(oxa::IServiceLocator* remoteSl, const oxa::types::string16_t& taskName,
                             vul::OxsStatistic& statistic);
  result_t GetOnDemandTasksStatistic(oxa::IServiceLocator* remoteSl, vul::ScanStatistic& statistic);

  // The key of a single-task lookup as a number by the rules of a lexical cast to an unsigned
  // 64-bit number: an optional sign, then decimal digits only, no overflow (a minus sign negates
  // modulo 2^64). 0 when the text is not such a number, so that it is taken as a name.
  static std::uint64_t ParseTaskId(const oxa::types::string16_t& text) noexcept;

 private:
  TaskList lastScanTaskList;
  TaskList lastUpdateTaskList;
  TaskIdList lastMonitoringTaskIds;
};

}  // namespace vul::gui
