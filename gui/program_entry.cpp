#include "gui/program_entry.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <ostream>

#include "gui/nulo_gui_app.h"
#include "gui/restart_checker.h"
#include "oxa/exception.h"
#include "oxa/text.h"
#include "platform/include/app_core/application_loader.h"
#include "platform/loader_bootstrap/application_loader_bootstrap.h"
#include "vul_common/lock_file.h"
#include "vul_common/system_tools.h"
#include "vul_common/trace_settings.h"

namespace vul::gui {

namespace {

constexpr char kDefaultLocale[] = "en_US.UTF-8";
constexpr char kAllLoggingVariable[] = "VUL_ENABLE_ALL_COMPONENTS_LOGGING";
constexpr char kProgramName[] = "mivo-gui";
// The "Detailed" trace-level index.
constexpr std::int32_t kDetailedTraceLevel = 2;

// The infrastructure library and its loader: the loader is released before the library is closed.
class LoadedLibrary {
 public:
  LoadedLibrary() = default;
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  ~LoadedLibrary() {
    if (loader) loader->Release();
    loader = nullptr;
    if (handle) ::dlclose(handle);
    handle = nullptr;
  }

  void* handle = nullptr;
  app_core::loader::IApplicationLoader* loader = nullptr;
};

// The application object lives in the singleton holder from its creation until this goes, which is
// before the library that made its framework objects is closed.
class HeldApplication {
 public:
  explicit HeldApplication(std::unique_ptr<NuloGuiApp> app) {
    NuloGuiApp* raw = app.get();
    NuloGuiApp::GetInstance(app.release());
    // The holder is first used here; should anything have asked it before, it is made to own the
    // object all the same rather than leave it unowned.
    if (NuloGuiApp::GetInstance().get() != raw) NuloGuiApp::GetInstance(raw, true);
  }
  HeldApplication(const HeldApplication&) = delete;
  HeldApplication& operator=(const HeldApplication&) = delete;
  ~HeldApplication() { NuloGuiApp::GetInstance(nullptr, true); }

  NuloGuiApp* get() const { return NuloGuiApp::GetInstance().get(); }
};

// Ignores a signal from construction on; Restore (or a failure that unwinds) puts the previous
// disposition back.
class IgnoredSignal {
 public:
  explicit IgnoredSignal(int signum) : m_signum(signum) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    m_saved = ::sigaction(m_signum, &ignore, &m_previous) == 0;
  }
  IgnoredSignal(const IgnoredSignal&) = delete;
  IgnoredSignal& operator=(const IgnoredSignal&) = delete;
  ~IgnoredSignal() {
    if (std::uncaught_exceptions() > 0) Restore();
  }

  void Restore() {
    if (m_saved) ::sigaction(m_signum, &m_previous, nullptr);
    m_saved = false;
  }

 private:
  int m_signum;
  struct sigaction m_previous {};
  bool m_saved = false;
};

int RunLockedProgram(int argc, char** argv, const ProgramPaths& paths, vul::settings::AppSettings& settings,
                     vul::loader::StartupData& startupData, std::ostream& out, std::ostream& err) {
  const auto uid = static_cast<unsigned int>(::getuid());
  const std::string lockPath = paths.lockFile.empty() ? vul::tools::MakeLockFilePath(uid) : paths.lockFile;
  const std::string fallbackFolder =
      paths.lockFallbackFolder.empty() ? vul::tools::GetUserRuntimeFolder(uid) : paths.lockFallbackFolder;
  // From the moment the lock is ours a second start sends SIGUSR1, whose default action would end
  // this process before its handler is in place; until then the request is dropped (the windows are
  // still being made). A second instance itself puts the disposition back.
  IgnoredSignal ignoredUsr1(SIGUSR1);
  const std::unique_ptr<vul::tools::LockFile> lock = vul::tools::TakeInstanceLock(lockPath, fallbackFolder, err);
  if (!lock->locked) {
    ignoredUsr1.Restore();
    return vul::tools::NotifyRunningInstance(*lock, SIGUSR1, out, err);
  }

  LoadedLibrary library;
  const result_t loaded = vul::LoadApplicationLoader(paths.libraryFolder, &library.handle, &library.loader);
  if (OXA_FAILED(loaded) || !library.loader) {
    err << "Cannot create application loader. Code: " << std::hex << static_cast<std::uint32_t>(loaded) << std::dec
        << std::endl;
    return 1;
  }

  vul::loader::CrashDumpSettings crashDumpSettings;
  vul::loader::FillCrashDumpSettings(crashDumpSettings, static_cast<std::uint32_t>(::getuid()),
                                     vul::tools::GetExecutablePath().c_str(), paths.crashDumps);
  int startFlag = 0;
  vul::SetStartFlag(startFlag);

  SetQtEnvironment();

  const vul::loader::TraceSettings traceSettings(settings, kProgramName, nullptr, paths.startup.perUserTraceParent);

  HeldApplication app(std::make_unique<NuloGuiApp>(startupData, &argc, argv));
  const std::int32_t startFlags = startFlag;
  return library.loader->RunApplication(&traceSettings, &startFlags, &crashDumpSettings, nullptr, app.get());
}

}  // namespace

void ApplyStartupEnvironment(vul::settings::AppSettings& settings, vul::loader::StartupData& startupData) {
  const char* lang = std::getenv("LANG");
  const std::string locale = lang ? lang : kDefaultLocale;
  if (OXA_SUCCEEDED(vul::tools::SetProcessLocale(locale.c_str()))) startupData.localeApplied = true;
  startupData.locale = locale.c_str();
  if (std::getenv(kAllLoggingVariable)) settings.traceLevel = kDetailedTraceLevel;
}

void SetQtEnvironment() {
  ::setenv("QT_XKB_CONFIG_ROOT", "/usr/share/X11/xkb/", 0);
  if (std::getenv("QML_FORCE_DISK_CACHE")) ::unsetenv("QML_FORCE_DISK_CACHE");
  ::setenv("QML_DISABLE_DISK_CACHE", "1", 1);
  // Native text fills a glyph texture that grows while the first frame is synchronised. Qt grows it by
  // drawing the old texture into the new one, and on software OpenGL that draw compiles a shader each
  // time, with the window waiting (most of the first frame). With this set Qt keeps a copy of the
  // glyphs in memory and uploads it instead: the same pixels, a few kilobytes more. A value the user
  // set stays.
  ::setenv("QT_ENABLE_GLYPH_CACHE_WORKAROUND", "1", 0);
}

int RunProgram(int argc, char** argv, const ProgramPaths& paths, std::ostream& out, std::ostream& err) {
  ::umask(077);
  try {
    vul::settings::AppSettings settings;
    vul::loader::StartupData startupData;
    vul::loader::ReadStartupData(settings, &startupData, paths.startup, static_cast<std::uint32_t>(::getuid()));
    ApplyStartupEnvironment(settings, startupData);
    // Destroyed after the lock has been released, so that a restarted program can take it.
    RestartChecker restartChecker(argc, argv, paths.installedProgram, paths.runningProgram);
    return RunLockedProgram(argc, argv, paths, settings, startupData, out, err);
  } catch (const oxa::Exception& e) {
    err << kProgramName << ": " << oxa::detail::ExceptionChainText(e, "") << std::endl;
  } catch (const std::exception& e) {
    err << kProgramName << ": " << e.what() << std::endl;
  } catch (...) {
    err << kProgramName << ": unknown exception" << std::endl;
  }
  return 1;
}

}  // namespace vul::gui
