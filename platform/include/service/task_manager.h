// The protection service's task manager: its task list and schedules, the task commands and the
// statistics kept per task name.
#pragma once

#include <optional>

#include "oxa/any_struct.h"
#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"
#include "oxa/vector.h"

namespace vul {
struct OxsStatistic;
struct ScanStatistic;
namespace core {
struct TaskInfo;
struct TaskScheduleInfo;
}  // namespace core

constexpr oxa::iid_t iidVulTaskManager = 0x887632C7u;

class IVulTaskManager : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidVulTaskManager);
  using ErrorText = std::optional<oxa::types::string16_t>;

  // Slot 3: the tasks this user may see, in the service's order.
  virtual result_t GetTaskList(oxa::types::vector_t<core::TaskInfo>& tasks, ErrorText& error) = 0;
  // Slots 4 to 10: offered by the service, never called by the program.
  virtual result_t Reserved4() = 0;
  virtual result_t Reserved5() = 0;
  virtual result_t Reserved6() = 0;
  virtual result_t Reserved7() = 0;
  virtual result_t Reserved8() = 0;
  virtual result_t Reserved9() = 0;
  virtual result_t Reserved10() = 0;
  // Slot 11: the schedule of the task of that name; negative when there is none.
  virtual result_t GetTaskSchedule(const oxa::types::string16_t& taskName, core::TaskScheduleInfo& schedule) = 0;
  // Slot 12: not called.
  virtual result_t Reserved12() = 0;
  // Slots 13 and 14: start and stop a task given by its id as decimal text or by its name.
  virtual result_t StartTask(const oxa::types::string16_t& taskIdOrName, ErrorText& error) = 0;
  virtual result_t StopTask(const oxa::types::string16_t& taskIdOrName, ErrorText& error) = 0;
  // Slot 15: not called.
  virtual result_t Reserved15() = 0;
  // Slot 16: deletes the task of that name.
  virtual result_t DeleteTask(const oxa::types::string16_t& taskName, ErrorText& error) = 0;
  // Slots 17 and 18: not called.
  virtual result_t Reserved17() = 0;
  virtual result_t Reserved18() = 0;
  // Slots 19 and 20: pause and resume, addressed as StartTask.
  virtual result_t PauseTask(const oxa::types::string16_t& taskIdOrName, ErrorText& error) = 0;
  virtual result_t ResumeTask(const oxa::types::string16_t& taskIdOrName, ErrorText& error) = 0;
  // Slot 21: not called.
  virtual result_t Reserved21() = 0;
  // Slot 22: the statistics of the task of that name, an OxsStatistic (0xd68120ed) in the holder.
  virtual result_t GetStatistic(const oxa::types::string16_t& taskName, oxa::any_struct_t& statistic,
                                ErrorText& error) = 0;
  // Slot 23: every kept statistics record, each an OxsStatistic in its holder.
  virtual result_t GetStatistics(oxa::types::vector_t<oxa::any_struct_t>& statistics, ErrorText& error) = 0;
  // Slot 24: the counters of all on-demand scans together.
  virtual result_t GetOdsStatistics(ScanStatistic& statistic) = 0;
  // Slot 25: deletes the kept statistics named by the record's task name.
  virtual result_t DeleteStatistic(const OxsStatistic& statistic) = 0;

 protected:
  ~IVulTaskManager() = default;
};

}  // namespace vul
