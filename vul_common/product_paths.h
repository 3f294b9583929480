// The fixed paths of the installed product, in one place.
//
// Code that reads one of these paths offers a form that takes the folder (or the file) from its
// caller, so that tests can point it at a temporary folder; the forms without it use these constants.
#pragma once

namespace vul::paths {

// Installed program files.
inline constexpr char kProductFolder[] = "/opt/orvane/mivo/";
inline constexpr char kLibraryFolder[] = "/opt/orvane/mivo/lib64/";
inline constexpr char kGuiExecutable[] = "/opt/orvane/mivo/libexec/mivo-gui";
inline constexpr char kServiceExecutable[] = "/opt/orvane/mivo/libexec/mivo";
inline constexpr char kControlExecutable[] = "/opt/orvane/mivo/bin/mivo-control";
inline constexpr char kShellExecutable[] = "/opt/orvane/mivo/bin/tovshell";
inline constexpr char kCategoriesCheckerExecutable[] = "/opt/orvane/mivo/bin/categories_checker";
inline constexpr char kInterpretersTestExecutable[] = "/opt/orvane/mivo/bin/ac_interpreters_test_urs";
inline constexpr char kSetupScript[] = "/opt/orvane/mivo/bin/mivo-setup.pl";
inline constexpr char kTranslationsFolder[] = "/opt/orvane/mivo/shared/loc/";
inline constexpr char kDocFolder[] = "/opt/orvane/mivo/doc/";
inline constexpr char kResourceFolder[] = "/opt/orvane/mivo/resource/";

// Executables of the neighbouring agents that count as product executables.
inline constexpr char kAgentExecutable[] = "/opt/orvane/rvagent/sbin/vela";
inline constexpr char kFcAgent64Executable[] = "/opt/orvane/fcagent64/sbin/fcagent";
inline constexpr char kFcAgentExecutable[] = "/opt/orvane/fcagent/sbin/fcagent";

// Certificates.
inline constexpr char kCaCrtFile[] = "/etc/opt/orvane/mivo/ca.crt";
inline constexpr char kCaPemFile[] = "/etc/opt/orvane/mivo/ca.pem";

// Variable product data.
inline constexpr char kProductDataFolder[] = "/var/opt/orvane/mivo/";
inline constexpr char kCommonDataFolder[] = "/var/opt/orvane/mivo/common/";
inline constexpr char kProductIniFile[] = "/var/opt/orvane/mivo/common/mivo.ini";
inline constexpr char kAgreementsIniFile[] = "/var/opt/orvane/mivo/common/agreements.ini";
inline constexpr char kUpdatesFolder[] = "/var/opt/orvane/mivo/common/updates/";
inline constexpr char kUpdatesDataFolder[] = "/var/opt/orvane/mivo/common/updates/data/data/";
inline constexpr char kEventsDatabase[] = "/var/opt/orvane/mivo/private/storage/events.db";
inline constexpr char kContainerMarker[] = "/var/opt/orvane/mivo/private/.containerenv";
inline constexpr char kUpgradeIniFile[] = "/var/opt/orvane/mivo/upgrade.ini";

// Installation-state links, file names inside kProductDataFolder.
inline constexpr char kInstallCurrentLink[] = "install-current";
inline constexpr char kInstallUpgradeLink[] = "install-upgrade";
inline constexpr char kInstallPreviousLink[] = "install-previous";
inline constexpr char kInstallFailedLink[] = "install-failed";
inline constexpr char kUpgradeIniName[] = "upgrade.ini";

// Crash dumps: the superuser's common folder, and the shared parent of the per-user folders
// (the user id in decimal follows it, with no '/' after the id).
inline constexpr char kCrashDumpFolder[] = "/var/opt/orvane/mivo/common/dumps/";
inline constexpr char kPerUserCrashDumpParent[] = "/var/opt/orvane/mivo/common/dumps-user/";

// Traces: the superuser's common folder, and the shared parent of the per-user folders.
inline constexpr char kTraceFolder[] = "/var/log/orvane/mivo/";
inline constexpr char kPerUserTraceParent[] = "/var/log/orvane/mivo-user/";

// Sockets of the protection service.
inline constexpr char kControlSocket[] = "/var/run/bl4control";
inline constexpr char kServerSocket[] = "/var/run/rivorere.sock";
inline constexpr char kAuditFifo[] = "/var/run/audit-messages";

// The per-user single-instance lock: prefix, the real user id in decimal, suffix.
inline constexpr char kLockFilePrefix[] = "/tmp/.mivo-gui-";
inline constexpr char kLockFileSuffix[] = ".pid";
// Where the lock goes when its place above cannot be used: the user's runtime folder, named by
// XDG_RUNTIME_DIR, or else this parent followed by the real user id in decimal.
inline constexpr char kUserRuntimeParent[] = "/run/user/";

// Host files read by the product library.
inline constexpr char kLoginDefsFile[] = "/etc/login.defs";
inline constexpr char kProcModules[] = "/proc/modules";
inline constexpr char kProcSelfExe[] = "/proc/self/exe";

}  // namespace vul::paths
