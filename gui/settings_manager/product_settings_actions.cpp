/*
 * Reads the service's application information and settings and sends setting changes back to it.
 * Each operation works through the remote locator its caller hands in. The databases' date is
 * taken from the application information, and a new trace level is packed as a one-entry change
 * list that takes the same way as other changes. Reading and sending settings turn exceptions into
 * oxa::sFalse, while the two information reads have no handler of their own. oxa::sFalse does not
 * count as a failure to OXA_FAILED, so callers must compare with oxa::sOk.
 */
#include "gui/settings_manager/product_settings_actions.h"

#include <ctime>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <QString>

#include "gui/common/app_settings_serializable.h"
#include "gui/nulo_gui_app.h"
#include "gui/protection_info/protection_state_info.h"
#include "oxa/any_struct.h"
#include "oxa/datetime.h"
#include "oxa/exception.h"
#include "oxa/trace.h"
#include "platform/include/service/app_settings_handler.h"
#include "remote_actions/set_app_settings.h"
#include "vul_common/app_settings.h"
#include "vul_utils/app_info.h"
#include "vul_utils/date_to_string.h"
#include "vul_utils/enum_registry.h"
#include "vul_utils/translated_message.h"

namespace vul::gui {

namespace {

constexpr char kTraceLevelSetting[] = "TraceLevel";

// The format of the databases' date, translated at its first use and kept for the process.
const std::string& MinuteFormat() {
  // call_once keeps two first callers from both filling the string. If the translation throws, the
  // flag stays unset and the next call tries again. A later change of language does not reach the
  // kept text.
  static std::once_flag once;
  static std::string format;
  std::call_once(once, [] { format = qtTrId("datetime-format-min").toUtf8().toStdString(); });
  return format;
}

}  // namespace

ProductSettingsActions::ProductSettingsActions(oxa::IServiceLocator* localSl) : m_localSl(localSl) {
  OXA_TRACE_INFO(GetTracer(), "vul::gui::ProductSettingsActions::ProductSettingsActions(oxa::IServiceLocator*)");
}

result_t ProductSettingsActions::GetAppInfo(oxa::IServiceLocator* remoteSl, vul::AppInfo& appInfo) {
  OXA_TRACE_INFO(GetTracer(),
                 "result_t vul::gui::ProductSettingsActions::GetAppInfo(oxa::IServiceLocator*, "
                 "vul::AppInfo&)");
  // The same read as the protection state's, with its traces.
  return ProtectionStateInfoProvider(m_localSl.get()).GetAppInfo(remoteSl, appInfo);
}

result_t ProductSettingsActions::GetAvBasesDate(oxa::IServiceLocator* remoteSl, std::string& text) {
  vul::AppInfo appInfo;
  const result_t read = GetAppInfo(remoteSl, appInfo);
  if (OXA_FAILED(read)) {
    OXA_TRACE_FAILED_RESULT(GetTracer(), read, "GetAppInfo(remoteSl, appInfo)", "");
    return read;
  }
  if (!OXA_CHECK_TRACE(GetTracer(), appInfo.AreBasesLoaded(), "AV bases is not loaded")) return oxa::sFalse;
  const std::int64_t releaseDate = appInfo.basesInfo.releaseDate;
  // 0 is no date, and -1 "not known": the time conversion would read -1 as now.
  if (releaseDate == 0 || releaseDate == -1) {
    OXA_TRACE_ERROR(GetTracer(), "The release date of the AV bases is not known: " << releaseDate);
    return oxa::sFalse;
  }
  // The date takes two steps: ticks first, then calendar fields in the local time zone, which the
  // format needs. text is assigned last, so a conversion that throws leaves it unchanged too.
  const oxa::LocalDateTime ticks = oxa::datetime::ToPosixTime(releaseDate);
  std::tm local{};
  oxa::datetime::ToBrokenDownLocalTime(ticks, local);
  text = vul::utils::DateToString(local, MinuteFormat().c_str());
  return oxa::sOk;
}

result_t ProductSettingsActions::GetAppSettings(oxa::IServiceLocator* remoteSl, vul::settings::AppSettings& settings) {
  OXA_TRACE_INFO(GetTracer(),
                 "result_t vul::gui::ProductSettingsActions::GetAppSettings(oxa::IServiceLocator*, "
                 "vul::settings::AppSettings&)");
  try {
    oxa::objptr_t<vul::IAppSettingsHandler> appSettingsHandler;
    result_t result = oxa::GetInterfaceFrom(remoteSl, appSettingsHandler);
    if (OXA_FAILED(result)) {
      OXA_TRACE_FAILED_RESULT(GetTracer(), result, "oxa::GetInterface(remoteSl, appSettingsHandler.Ref())",
                              "Cannot get interface IAppSettingsHandler");
      return result;
    }
    oxa::any_struct_t settingsAnyStruct;
    result = appSettingsHandler->GetAppSettings(settingsAnyStruct);
    if (OXA_FAILED(result)) {
      OXA_TRACE_FAILED_RESULT(GetTracer(), result, "appSettingsHandler->GetAppSettings(settingsAnyStruct)",
                              "Cannot get application settings");
      return result;
    }
    // A read that reports success can still hand back an empty structure. The throw lands in the
    // handler below and becomes oxa::sFalse; it has to come before the cast, which needs a value
    // to look at.
    OXA_CHECK_THROW(settingsAnyStruct.get() != nullptr, "Application settings are not valid");
    settings = oxa::utils::AnyptrCast<vul::settings::AppSettings>(settingsAnyStruct);
    return oxa::sOk;
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "cannot get app settings");
    return oxa::sFalse;
  }
}

result_t ProductSettingsActions::SetAppSettings(oxa::IServiceLocator* remoteSl,
                                                vul::settings::SettingsChangeList&& settings) {
  OXA_TRACE_INFO(GetTracer(),
                 "result_t vul::gui::ProductSettingsActions::SetAppSettings(oxa::IServiceLocator*, "
                 "vul::settings::SettingsChangeList&&)");
  try {
    // A new command is made for each call, built from the local locator but run against the remote
    // one. The caller's list is given away in the making, so it counts as spent whatever code
    // comes back.
    oxa::objptr_t<vul::remote_actions::IAction> action;
    vul::remote_actions::CreateSetAppSettings(action, m_localSl.get(), "", false, std::move(settings), false);
    const vul::CommandResult result = action->Exec(remoteSl);
    OXA_TRACE_INFO(GetTracer(), vul::ResultCodeToText(result.code) << "\n" << result.text);
    return result.code;
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "cannot set app settings");
    return oxa::sFalse;
  }
}

result_t ProductSettingsActions::ChangeTraceLevel(oxa::IServiceLocator* remoteSl, std::uint32_t level) {
  OXA_TRACE_IMPORTANT(GetTracer(), "ChangeTraceLevel");
  vul::settings::SettingsChangeList changes;
  // A change entry holds two strings, so the number travels as its value name: level 0 becomes the
  // pair "TraceLevel" and "None". The cast does not check the range, so level must be a value of
  // the enumeration.
  const std::string name = vul::types::ToString(static_cast<vul::types::TraceLevel::Type>(level));
  changes.entries.push_back({oxa::types::string8_t(kTraceLevelSetting), oxa::types::string8_t(name.c_str())});
  return SetAppSettings(remoteSl, std::move(changes));
}

}  // namespace vul::gui
