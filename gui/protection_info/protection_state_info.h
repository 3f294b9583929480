// What the protection centre needs from the service to decide which issues to show: the
// application information and the record of the update task. The provider fetches, traces and
// copies; the models interpret. It holds nothing but the local locator, so one instance serves any
// number of calls on any thread.
#pragma once

#include <cstdint>

#include "gui/task_manager/task_info.h"
#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "vul_utils/app_info.h"

namespace vul::gui {

// One refresh of the protection centre's inputs. A default record reads as "nothing known":
// databases not loaded, file threat protection off, the update task's state Unknown.
struct ProtectionStateInfo {
  vul::AppInfo appInfo;
  vul::gui::TaskInfo updateTask;
};

class ProtectionStateInfoProvider {
 public:
  using TaskId = std::uint64_t;

  // The id of the update task.
  static constexpr TaskId kUpdateTaskId = 6;

  explicit ProtectionStateInfoProvider(oxa::IServiceLocator* localSl) : m_localSl(localSl) {}

  // The service's application information; 0 or the failing code, never throws.
  result_t GetAppInfo(oxa::IServiceLocator* remoteSl, vul::AppInfo& appInfo);
  // The task's record through the task-manager client; 0 or the failing code (0x80000045 for a
  // task this user may not see), never throws.
  result_t GetTaskState(oxa::IServiceLocator* remoteSl, const TaskId& id, vul::gui::TaskInfo& info);
  // Refreshes each part of info whose own read succeeded; always 0.
  result_t GetProtectionStateInfo(oxa::IServiceLocator* remoteSl, ProtectionStateInfo& info);

 private:
  oxa::IServiceLocator* m_localSl;  // borrowed from the application
};

// The databases state read now from the service (0 not loaded, 1 up to date, 2 out of date,
// 3 totally out of date). Throws "No connection to product" without a connection and a
// CheckResultFailedException with the code when the read fails.
std::uint32_t GetDatabasesState(oxa::IServiceLocator* localSl);

}  // namespace vul::gui
