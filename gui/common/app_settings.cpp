/*
 * Reads and changes one field of the protection service's application settings, the TAV usage,
 * through a handler fetched from the application singleton on each call. Nothing is cached, so
 * each read is a fresh request. Both functions turn a failed result into a thrown exception, so a
 * normal return means the service reported success.
 */
#include "gui/common/app_settings.h"

#include <string>

#include "gui/common/app_settings_serializable.h"
#include "gui/nulo_gui_app.h"
#include "oxa/any_struct.h"
#include "oxa/exception.h"
#include "oxa/trace.h"
#include "platform/include/service/app_settings_handler.h"
#include "vul_common/app_settings.h"
#include "vul_common/settings_change_list.h"
#include "vul_utils/enum_registry.h"

namespace vul::gui::app_settings {

namespace {
// The source name and the line numbers of the failures are fixed by the product's trace format,
// not taken from this file: keep them when the code moves.
constexpr char kSource[] = "gui/common/app_settings";
// 37 belongs to the change and 49 to the read, although the functions stand in the opposite order
// here.
constexpr int kChangeFailedLine = 37;
constexpr int kReadFailedLine = 49;
constexpr char kUseTavSetting[] = "UseTAV";
}  // namespace

vul::types::TavUsage::Type GetTAVState() {
  OXA_TRACE_INFO(GetTracer(), "vul::types::TavUsage::Type vul::gui::app_settings::GetTAVState()" << "()");
  const oxa::objptr_t<vul::IAppSettingsHandler> handler =
      NuloGuiApp::GetInstance()->GetRemoteInterfaceImpl<vul::IAppSettingsHandler>();
  oxa::any_struct_t settings;
  const result_t result = handler->GetAppSettings(settings);
  // Checked before the cast below, because settings is relied on only after a successful call.
  if (OXA_FAILED(result)) {
    oxa::CheckResultFailedException failure(kSource, kReadFailedLine, result);
    failure << "Cannot read application settings";
    throw failure;
  }
  // The reference points into settings, so it must not outlive that local.
  const vul::settings::AppSettings& appSettings = oxa::utils::AnyptrCast<vul::settings::AppSettings>(settings);
  // The value is read as a number, whereas ChangeTAVState sends the enumerator's name.
  return static_cast<vul::types::TavUsage::Type>(appSettings.useTav);
}

void ChangeTAVState(vul::types::TavUsage::Type usage) {
  const std::string name = vul::types::ToString(usage);
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::app_settings::ChangeTAVState(vul::types::TavUsage::Type)"
                                  << "(" << name << ")");
  const oxa::objptr_t<vul::IAppSettingsHandler> handler =
      NuloGuiApp::GetInstance()->GetRemoteInterfaceImpl<vul::IAppSettingsHandler>();

  vul::settings::SettingsChangeList changes;
  // Ties the entries to the AppSettings structure; only the one entry is listed, so no other
  // setting is named in the request.
  changes.serid = vul::settings::AppSettings::SerId;
  changes.entries.push_back({oxa::types::string8_t(kUseTavSetting), oxa::types::string8_t(name.c_str())});
  vul::SetAppSettingsOptions options;
  options.mode = 1;
  options.acceptTav = true;
  oxa::types::vector_t<vul::TrMessage> messages;

  const result_t result = handler->SetAppSettings(changes, messages, options);
  if (OXA_FAILED(result)) {
    oxa::CheckResultFailedException failure(kSource, kChangeFailedLine, result);
    failure << "Cannot change TAV state";
    throw failure;
  }
}

}  // namespace vul::gui::app_settings
