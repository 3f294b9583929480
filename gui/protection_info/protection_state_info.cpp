/*
 * Reads application information and task records from the service through the remote locator that
 * the caller passes in, and turns failures into traced result codes. The two single reads stand
 * alone, and the combined refresh calls both, committing each part only after its own read
 * succeeded. The free function at the end goes the other way: it obtains the remote locator itself
 * and turns a failing code back into an exception.
 */
#include "gui/protection_info/protection_state_info.h"

#include "gui/nulo_gui_app.h"
#include "gui/task_manager/tasklist_actions.h"
#include "oxa/exception.h"
#include "oxa/trace.h"
#include "platform/include/service/app_info_provider.h"
#include "vul_utils/app_info.h"

namespace vul::gui {

result_t ProtectionStateInfoProvider::GetAppInfo(oxa::IServiceLocator* remoteSl, vul::AppInfo& appInfo) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::ProtectionStateInfoProvider::GetAppInfo(oxa::IServiceLocator*, "
                              "vul::AppInfo&)");
  try {
    // Released on every path by the holder.
    oxa::objptr_t<vul::IAppInfoProvider> appInfoProvider;
    result_t result = oxa::GetInterfaceFrom(remoteSl, appInfoProvider);
    if (OXA_FAILED(result)) {
      OXA_TRACE_FAILED_RESULT(GetTracer(), result, "oxa::GetInterface(remoteSl, appInfoProvider.Ref())",
                              "Cannot get AppInfoProvider");
      return result;
    }
    // Nothing here resets appInfo after a failure, so a caller that must keep its earlier values
    // passes a copy, as GetProtectionStateInfo does.
    result = appInfoProvider->GetAppInfo(appInfo);
    if (OXA_FAILED(result)) {
      OXA_TRACE_FAILED_RESULT(GetTracer(), result, "appInfoProvider->GetAppInfo(appInfo)",
                              "Cannot get application info");
      return result;
    }
    return oxa::sOk;
  } catch (...) {
    return oxa::TraceCurrentException(GetTracer(), "cannot get app info");
  }
}

result_t ProtectionStateInfoProvider::GetTaskState(oxa::IServiceLocator* remoteSl, const TaskId& id,
                                                   vul::gui::TaskInfo& info) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::ProtectionStateInfoProvider::GetTaskState(oxa::IServiceLocator*, "
                              "const TaskId&, vul::gui::TaskInfo&)");
  try {
    OnDemandTaskListActions actions(m_localSl);
    const result_t result = actions.GetTaskInfo(remoteSl, vul::tools::ToString(id), info);
    // Throwing sends a failing code through the same handler as a real exception, which adds the
    // task number to the trace. ProtectionStateModel compares the returned code with
    // errAccessDenied, so the code has to survive this detour.
    OXA_CHECK_RESULT_THROW(result, "Error while taking task info");
    OXA_TRACE_INFO(GetTracer(), "Task #" << static_cast<unsigned long long>(id) << " state = " << info.state);
    return oxa::sOk;
  } catch (...) {
    OXA_TRACE_ERROR(GetTracer(), "Cannot get #" << static_cast<unsigned long long>(id) << " task state");
    return oxa::TraceCurrentException(GetTracer(), "");
  }
}

result_t ProtectionStateInfoProvider::GetProtectionStateInfo(oxa::IServiceLocator* remoteSl,
                                                             ProtectionStateInfo& info) {
  OXA_TRACE_INFO(GetTracer(),
                 "result_t vul::gui::ProtectionStateInfoProvider::GetProtectionStateInfo(oxa::IServiceLocator*, "
                 "vul::gui::ProtectionStateInfo&)");
  try {
    // The read fills a copy, so a failure halfway cannot leave info.appInfo with mixed old and new
    // fields.
    vul::AppInfo appInfo = info.appInfo;
    if (OXA_SUCCEEDED(GetAppInfo(remoteSl, appInfo))) info.appInfo = appInfo;
  } catch (...) {
    // Only the copy can fail here (memory); the part keeps what it held.
    oxa::TraceCurrentException(GetTracer(), "cannot get app info");
  }
  // A separate try block lets the task be read even when the application information failed.
  try {
    vul::gui::TaskInfo updateTask = info.updateTask;
    if (OXA_SUCCEEDED(GetTaskState(remoteSl, kUpdateTaskId, updateTask))) info.updateTask = updateTask;
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "Cannot get #6 task state");
  }
  // Success is returned even if both reads failed, so the result does not tell whether info is
  // fresh.
  return oxa::sOk;
}

std::uint32_t GetDatabasesState(oxa::IServiceLocator* localSl) {
  OXA_TRACE_INFO(GetTracer(), "uint32_t vul::gui::GetDatabasesState(oxa::IServiceLocator*)");
  const oxa::objptr_t<oxa::IServiceLocator> remoteSl = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
  ProtectionStateInfoProvider provider(localSl);
  vul::AppInfo appInfo;
  OXA_CHECK_RESULT_THROW(provider.GetAppInfo(remoteSl.get(), appInfo), "");
  return appInfo.GetDatabasesState();
}

}  // namespace vul::gui
