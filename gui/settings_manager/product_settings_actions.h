// The support model's door to the service's application information and application settings: the
// databases' release date as display text, the settings as the service holds them, a list of
// setting changes sent through the set-application-settings command, and the product's trace
// level. Every operation takes the remote service locator of the moment and gets, uses and
// releases the interfaces it needs within the call; the object keeps only its local locator, which
// makes the commands. The support model calls it on the GUI thread; each call blocks on the service.
#pragma once

#include <cstdint>
#include <string>

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "vul_common/settings_change_list.h"

namespace vul {
struct AppInfo;
}  // namespace vul

namespace vul::settings {
struct AppSettings;
}  // namespace vul::settings

namespace vul::gui {

class ProductSettingsActions {
 public:
  // localSl: the application's local service locator, from which the commands are made.
  explicit ProductSettingsActions(oxa::IServiceLocator* localSl);

  // The application information; failures are traced and their code returned.
  result_t GetAppInfo(oxa::IServiceLocator* remoteSl, vul::AppInfo& appInfo);

  // The databases' release date as local time in the "datetime-format-min" format: 0 with the text;
  // 1, the text left as it was, when the databases are not loaded or their date is not known (0 or
  // -1); a negative code when the application information cannot be read. A date that the clock
  // cannot represent, or a format that does not fit, throws (the caller catches it).
  result_t GetAvBasesDate(oxa::IServiceLocator* remoteSl, std::string& text);

  // The application settings into `settings`: 0 on success; the service's code when the handler or
  // the read is refused (0x80000045 for a user who may not read them); 1 for an empty or foreign
  // structure and any other failure, traced. `settings` changes only on success.
  result_t GetAppSettings(oxa::IServiceLocator* remoteSl, vul::settings::AppSettings& settings);

  // Sends the changes through the set-application-settings command; the command's code, or 1 when
  // making or running it raised (a refusal of the service among them), traced.
  result_t SetAppSettings(oxa::IServiceLocator* remoteSl, vul::settings::SettingsChangeList&& settings);

  // Sets "TraceLevel" to the value name of a vul::types::TraceLevel value (0 "None" turns tracing
  // off); as SetAppSettings.
  result_t ChangeTraceLevel(oxa::IServiceLocator* remoteSl, std::uint32_t level);

 private:
  oxa::objptr_t<oxa::IServiceLocator> m_localSl;
};

}  // namespace vul::gui
