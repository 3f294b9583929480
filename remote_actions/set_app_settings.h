// The remote action that asks the protection service to change application settings: the changes
// come from the caller's change list or from a settings file (INI text or a JSON change list).
#pragma once

#include <string>

#include "oxa/interfaces.h"
#include "oxa/object.h"
#include "remote_actions/action.h"
#include "vul_common/native_path.h"
#include "vul_common/settings_change_list.h"

namespace vul::remote_actions {

class SetAppSettings : public IAction, public oxa::ServiceObjectRoot {
 public:
  typedef oxa::InterfaceList<IAction> Interfaces;

  // Takes the allocator, the tracer and the locator itself (oxa::GetInterfaceException when the
  // locator lacks one of the first two).
  explicit SetAppSettings(oxa::IServiceLocator* localSl);
  virtual ~SetAppSettings() = default;

  result_t FinalConstruct() { return oxa::sOk; }
  void FinalRelease() {}

  // The settings file; the path is kept up to its first NUL. Empty: no file.
  void SetFile(const std::string& file);
  void SetAcceptTav(bool acceptTav);
  // Takes the caller's entries and second list; the caller keeps its serializable id and flags.
  void SetSettings(vul::settings::SettingsChangeList&& settings);
  // The settings file is a JSON change list.
  void SetJson();

  // Reads the file (when one is set) into the change list, sends the list to the service's
  // application-settings handler and turns the answer into the result or a command exception.
  CommandResult Exec(oxa::IServiceLocator* serviceLocator) override;

  // What the action holds (for its tests).
  bool IsJson() const noexcept { return m_json; }
  const vul::NativePath& GetFile() const noexcept { return m_file; }
  bool GetAcceptTav() const noexcept { return m_acceptTav; }
  const vul::settings::SettingsChangeList& GetSettings() const noexcept { return m_settings; }

 private:
  // Throws InvalidSettingsException with message 360 unless the file is a regular file (a
  // symbolic link does not count).
  void CheckSettingsFile() const;

  bool m_json = false;
  vul::NativePath m_file;
  bool m_acceptTav = false;
  vul::settings::SettingsChangeList m_settings;
};

// Creates the action and configures it: the file, the acceptance, the moved change list and, when
// json is set, the JSON mark. A setter that throws releases the object and the exception passes on.
void CreateSetAppSettings(oxa::objptr_t<IAction>& out, oxa::IServiceLocator* localSl, const char* file,
                          bool acceptTav, vul::settings::SettingsChangeList&& settings, bool json);

}  // namespace vul::remote_actions
