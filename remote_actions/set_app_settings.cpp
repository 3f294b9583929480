#include "remote_actions/set_app_settings.h"

#include <sys/stat.h>

#include <cstring>
#include <utility>

#include "oxa/trace.h"
#include "platform/include/localization/localization.h"
#include "platform/include/localization/message_ids.h"
#include "platform/include/service/app_settings_handler.h"
#include "vul_common/app_settings.h"
#include "vul_common/long_path.h"
#include "vul_common/product_paths.h"
#include "vul_common/settings_tools.h"
#include "vul_common/settings_tools_json.h"
#include "vul_utils/translated_message.h"

namespace vul::remote_actions {

namespace {

constexpr char kSource[] = "remote_actions/set_app_settings";

// Answers of the application-settings handler that need the user's attention.
constexpr result_t kSettingsInvalid = OXA_RESULT(0x2d280003u);  // bit 31 clear, still a refusal
constexpr result_t kSettingsBlockedByPolicy = OXA_RESULT(0xad280003u);
constexpr result_t kAccessDenied = OXA_RESULT(0x80000045u);
constexpr result_t kTavNotAccepted = OXA_RESULT(0xad280009u);

std::string Tr(Msg id) { return TranslationInnards::Tr(id, 0); }

// The cloud-network statement in the current interface language.
std::string StatementPath() {
  std::string path = std::string(vul::paths::kDocFolder) + "tav_license.%LANG%";
  const std::string marker = "%LANG%";
  const std::string language = vul::GetLanguage();
  for (std::string::size_type at = path.find(marker); at != std::string::npos;
       at = path.find(marker, at + language.size()))
    path.replace(at, marker.size(), language);
  return path;
}

}  // namespace

SetAppSettings::SetAppSettings(oxa::IServiceLocator* localSl) : oxa::ServiceObjectRoot(localSl) {
  OXA_TRACE_INFO(GetTracer(), "vul::remote_actions::SetAppSettings::SetAppSettings(oxa::IServiceLocator*)");
}

void SetAppSettings::SetFile(const std::string& file) {
  OXA_TRACE_INFO(GetTracer(), "void vul::remote_actions::SetAppSettings::SetFile(const string&)");
  m_file = vul::NativePath(file.c_str());
}

void SetAppSettings::SetAcceptTav(bool acceptTav) {
  OXA_TRACE_INFO(GetTracer(), "void vul::remote_actions::SetAppSettings::SetAcceptTav(bool)");
  m_acceptTav = acceptTav;
}

void SetAppSettings::SetSettings(vul::settings::SettingsChangeList&& settings) {
  OXA_TRACE_INFO(GetTracer(),
                 "void vul::remote_actions::SetAppSettings::SetSettings(vul::settings::SettingsChangeList&&)");
  m_settings.serid = settings.serid;
  m_settings.entries = std::move(settings.entries);
  settings.entries.clear();
  m_settings.extraItems = std::move(settings.extraItems);
  settings.extraItems.reset();
  m_settings.fromSettingsText = settings.fromSettingsText;
  m_settings.reserved = settings.reserved;
}

void SetAppSettings::SetJson() { m_json = true; }

void SetAppSettings::CheckSettingsFile() const {
  struct stat status;
  if (vul::tools::LinkStatus(m_file.c_str(), status) != 0 || !S_ISREG(status.st_mode))
    throw InvalidSettingsException(Tr(msg::kSettingsFileNotFound));
}

CommandResult SetAppSettings::Exec(oxa::IServiceLocator* serviceLocator) {
  CommandResult result;
  OXA_TRACE_INFO(GetTracer(),
                 "virtual vul::CommandResult vul::remote_actions::SetAppSettings::Exec(oxa::IServiceLocator*)");
  m_settings.serid = vul::settings::AppSettings::SerId;

  if (!m_file.empty()) {
    CheckSettingsFile();
    const result_t loaded = m_json
                                ? vul::tools::json::LoadChangeListJson(GetServiceLocator(), m_file, m_settings)
                                : vul::tools::LoadChangeList(GetServiceLocator(), m_file, m_settings);
    if (OXA_FAILED(loaded)) throw InvalidSettingsException(vul::trFormat(msg::kCannotReadSettingsFile, 0, m_file));
  } else if (m_settings.entries.empty() && !m_settings.extraItems) {
    throw InvalidSettingsException(Tr(msg::kNoSettingsSpecified));
  }

  // The value of a setting named like a password or a secret is not traced at all, a credential
  // inside any other value without its password.
  for (const auto& entry : m_settings.entries) {
    const std::string name = entry.first.c_str();
    OXA_TRACE_INFO(GetTracer(), name << " : " << vul::tools::MaskedValue(name, entry.second.c_str()));
  }

  oxa::objptr_t<vul::IAppSettingsHandler> handler;
  const result_t found = serviceLocator ? serviceLocator->GetInterface(vul::iidAppSettingsHandler, 0, handler.Ref())
                                        : oxa::errInvalidArgument;
  if (OXA_FAILED(found) || !handler) {
    handler.Detach();  // a refusing locator may leave garbage behind
    oxa::CheckResultFailedException failure(kSource, __LINE__, OXA_FAILED(found) ? found : oxa::errUnexpected);
    failure << "Cannot get interface IAppSettingsHandler";
    throw failure;
  }

  oxa::types::vector_t<vul::TrMessage> messages;
  vul::SetAppSettingsOptions options;
  options.mode = 1;
  options.acceptTav = m_acceptTav;
  result.code = handler->SetAppSettings(m_settings, messages, options);

  switch (result.code) {
    case kSettingsInvalid:
      throw InvalidSettingsException(vul::tr(messages));
    case kSettingsBlockedByPolicy:
      throw SettingsBlockedByPolicyException(vul::tr(messages));
    case kAccessDenied:
      throw ActionInvalidResultException(
          vul::trFormat(msg::kOperationFailedWithCode, 0, static_cast<std::int32_t>(result.code)), result.code);
    case kTavNotAccepted:
      throw TavNotAcceptedException(vul::trFormat(msg::kTavStatementNotAccepted, 0, StatementPath()));
    default:
      result.text = vul::tr(messages);
      break;
  }
  OXA_TRACE_INFO(GetTracer(), "Calling AppSettingsHandler::SetAppSettings:" << "\n" << result.text);
  return result;
}

void CreateSetAppSettings(oxa::objptr_t<IAction>& out, oxa::IServiceLocator* localSl, const char* file,
                          bool acceptTav, vul::settings::SettingsChangeList&& settings, bool json) {
  oxa::objptr_t<IAction> action = CreateActionObject<SetAppSettings>(localSl);
  // The object is ours: the reference in `action` goes with it when a setter throws.
  auto* self = static_cast<SetAppSettings*>(action.get());
  self->SetFile(file ? std::string(file) : std::string());
  self->SetAcceptTav(acceptTav);
  self->SetSettings(std::move(settings));
  if (json) self->SetJson();
  out = std::move(action);
}

}  // namespace vul::remote_actions
