// The start-up and tear-down of the mivo-gui process around the application object: one instance
// per user, the infrastructure library's loader, and the restart after an upgrade.
#pragma once

#include <iosfwd>
#include <string>

#include "oxa/string.h"
#include "vul_common/app_settings.h"
#include "vul_common/crash_dump_settings.h"
#include "vul_common/product_ini_reader.h"
#include "vul_common/product_paths.h"
#include "vul_common/startup_data.h"

namespace vul::gui {

// Every file and folder the start-up reads or takes; the defaults are the product's.
struct ProgramPaths {
  vul::loader::StartupPaths startup;
  // The single-instance lock; empty: the lock of the running user.
  std::string lockFile;
  // Where the lock is taken when its own place cannot be used; empty: the running user's runtime
  // folder.
  std::string lockFallbackFolder;
  // Where the infrastructure library is opened from.
  oxa::types::string16_t libraryFolder = vul::loader::AsciiToUtf16(vul::paths::kLibraryFolder);
  // The installed program that the restart checker watches, and the running one.
  std::string installedProgram = vul::paths::kGuiExecutable;
  std::string runningProgram = vul::paths::kProcSelfExe;
  vul::loader::CrashDumpPaths crashDumps;
};

// The locale from LANG (or "en_US.UTF-8"), applied to the process and kept in the start-up data,
// and the detailed trace level when VUL_ENABLE_ALL_COMPONENTS_LOGGING is present.
void ApplyStartupEnvironment(vul::settings::AppSettings& settings, vul::loader::StartupData& startupData);

// The environment that Qt is started with: the keyboard configuration folder unless the user has
// set one, and no QML disk cache.
void SetQtEnvironment();

// The whole program: the exit code, or no return when the process image is replaced by a newly
// installed program. Every exception that would leave it is reported on err and gives 1, with the
// lock released.
int RunProgram(int argc, char** argv, const ProgramPaths& paths, std::ostream& out, std::ostream& err);

}  // namespace vul::gui
