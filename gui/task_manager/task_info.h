// The task records: a task as the service's task manager lists it, its schedule, and the same task
// completed for the pages (schedule, whether this user may start and stop it, and the statistics of
// a task that the service no longer lists). Copies are deep: texts, optional parts and any-structs
// (cloned into their own allocator) belong to each record. Header only: the stand-in service and
// its remoting carry the same records.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "gui/task_manager/task_statistics.h"
#include "oxa/any_struct.h"
#include "oxa/string.h"

namespace vul {
namespace core {

typedef std::uint64_t TaskId;

// Task states (vul::types::TaskState); Unknown marks a record the service has not filled.
enum : std::uint32_t {
  TaskStateStarting = 0,
  TaskStateStarted = 1,
  TaskStatePausing = 2,
  TaskStateSuspended = 3,
  TaskStateResuming = 4,
  TaskStateStopping = 5,
  TaskStateStopped = 6,
  TaskStateUnknown = 7
};

// The user who owns a task.
struct TaskOwner {
  std::uint32_t userId = 0;
  oxa::types::string16_t text;  // carried
};

// Carried unchanged.
struct TaskOptionalBlock {
  std::uint32_t number = 0;
  oxa::types::string16_t text;
  std::uint64_t value = 0;
  bool flag = false;
};

// One task as the task manager lists it. Fields marked carried belong to the service; they are
// kept in order and width and copied.
struct TaskInfo {
  TaskId taskId = 0;
  std::uint64_t secondId = 0;                 // carried
  oxa::types::string16_t taskName;
  oxa::types::string16_t taskType;
  std::uint32_t state = TaskStateUnknown;
  oxa::any_struct_t settings;                 // an "ODS" task's on-demand scan settings (0xe81b1607)
  bool isTemporary = false;
  bool firstFlag = true;                      // carried
  std::optional<bool> optionalFlag;           // carried
  std::uint32_t firstNumber = 0;              // carried
  std::int64_t lastStartTime = 0;             // seconds since 1970 UTC; 0 = never started
  std::int64_t secondTime = 0;                // carried; the statistics time of a statistics-only entry
  std::uint64_t thirdNumber = 0;              // carried
  std::int32_t codes[3] = {3, 2, 2};          // carried
  std::optional<TaskOwner> owner;
  std::optional<TaskOptionalBlock> optionalBlock;   // carried
  std::optional<std::uint64_t> optionalNumber;      // carried
  std::optional<std::uint32_t> optionalCode;        // carried
  oxa::types::string16_t fcTaskName;          // name on the central management server: a group task
  std::optional<bool> cannotBeDeleted;
  std::optional<std::uint32_t> secondOptionalCode;  // carried
  std::optional<oxa::types::string8_t> optionalNarrowText;  // carried
};

// The schedule of one task; the defaults are what a task keeps when the service has none for it.
struct TaskScheduleInfo {
  std::int32_t type = 6;
  oxa::types::string16_t text;  // carried
  std::int64_t number = 99;     // carried
  bool flag = true;             // carried
};

// The widths the service writes into; the order is the order of declaration above.
static_assert(std::is_same_v<decltype(TaskInfo::taskId), std::uint64_t> &&
                  std::is_same_v<decltype(TaskInfo::secondId), std::uint64_t> &&
                  std::is_same_v<decltype(TaskInfo::state), std::uint32_t> &&
                  std::is_same_v<decltype(TaskInfo::firstNumber), std::uint32_t> &&
                  std::is_same_v<decltype(TaskInfo::lastStartTime), std::int64_t> &&
                  std::is_same_v<decltype(TaskInfo::secondTime), std::int64_t> &&
                  std::is_same_v<decltype(TaskInfo::thirdNumber), std::uint64_t> &&
                  std::is_same_v<decltype(TaskInfo::codes), std::int32_t[3]> &&
                  std::is_same_v<decltype(TaskOwner::userId), std::uint32_t>,
              "task record widths");
static_assert(std::is_same_v<decltype(TaskScheduleInfo::type), std::int32_t> &&
                  std::is_same_v<decltype(TaskScheduleInfo::number), std::int64_t>,
              "schedule record widths");

}  // namespace core

namespace gui {

using TaskScheduleInfo = core::TaskScheduleInfo;

// Releases what the service's task record owns, in the service's order: the optional narrow text,
// the central-management name, the owner's and the optional block's texts, the settings (through
// their own allocator), then the type and the name. The record stays usable, with those empty.
inline void TaskInfoPartDestroy(core::TaskInfo& task) noexcept {
  task.optionalNarrowText.reset();
  oxa::types::string16_t().swap(task.fcTaskName);
  if (task.owner) oxa::types::string16_t().swap(task.owner->text);
  if (task.optionalBlock) oxa::types::string16_t().swap(task.optionalBlock->text);
  task.settings.reset();
  oxa::types::string16_t().swap(task.taskType);
  oxa::types::string16_t().swap(task.taskName);
}

// A task as the pages use it.
struct TaskInfo : core::TaskInfo {
  TaskInfo() = default;
  // Completion from the service's record: every field copied (the settings cloned); the page part
  // keeps its defaults for the task-manager client to set.
  explicit TaskInfo(const core::TaskInfo& task) : core::TaskInfo(task) {}
  TaskInfo(const TaskInfo&) = default;
  TaskInfo(TaskInfo&&) = default;
  TaskInfo& operator=(const TaskInfo&) = default;
  TaskInfo& operator=(TaskInfo&&) = default;
  // The statistics copy first, then the schedule's text, then the task part.
  ~TaskInfo() {
    PresentStatisticDestroy(statistics);
    oxa::types::string16_t().swap(scheduleInfo.text);
    TaskInfoPartDestroy(*this);
  }

  TaskScheduleInfo scheduleInfo;
  bool canBeStarted = false;
  bool canBeStopped = false;
  bool hasRemoteTask = false;         // stands for a task the service lists
  bool hasRemoteStatistics = false;   // stands for statistics of a task the service no longer lists
  std::optional<OxsStatistic> statistics;  // present exactly in statistics-only entries
};

}  // namespace gui
}  // namespace vul
