/*
 * Fills a crash-dump record in two steps: the name pattern, count limit and common folder are set
 * first, then the folder is kept, swapped for a per-user one or emptied, depending on the user id
 * and the file system. The short overload passes the real user id and the running program's path
 * to the long one.
 */
#include "vul_common/crash_dump_settings.h"

#include <unistd.h>

#include "vul_common/private_folder.h"
#include "vul_common/system_tools.h"

namespace vul::loader {

namespace {

constexpr char kDumpNamePattern[] = "%exe_%d_%p.dmp";
constexpr std::int32_t kMaxDumpCount = 10;

}  // namespace

std::string MakeDumpNamePattern(const std::string& executablePath)
{
    std::string pattern = kDumpNamePattern;
    const std::size_t slash = executablePath.rfind('/');
    // "/opt/x/scan" gives "scan" and so "scan_%d_%p.dmp"; a path without a slash is used whole.
    const std::string fileName = slash == std::string::npos ? executablePath : executablePath.substr(slash + 1);
    const std::size_t placeholder = pattern.find("%exe");
    if (placeholder != std::string::npos)
        pattern.replace(placeholder, 4, fileName);
    return pattern;
}

void FillCrashDumpSettings(CrashDumpSettings& settings, std::uint32_t uid, const std::string& executablePath,
                           const CrashDumpPaths& paths, oxa::ITracer* tracer)
{
    settings.dumpFolder = oxa::types::string8_t(paths.commonFolder);
    settings.dumpNamePattern = oxa::types::string8_t(MakeDumpNamePattern(executablePath));
    settings.maxDumpCount = kMaxDumpCount;
    settings.reservedValue = 0;
    settings.reservedNumber = 0;

    // access() checks against the real user id, as getuid() does. Root without write access goes
    // on to the per-user folder, whose name then ends in "0".
    if (uid == 0 && ::access(paths.commonFolder.c_str(), W_OK) == 0)
        return;

    const std::string folder = paths.perUserParent + std::to_string(uid);
    std::string problem;
    if (vul::tools::PreparePrivateFolder(folder, problem)) {
        settings.dumpFolder = oxa::types::string8_t(folder);
        return;
    }
    // Clears the common folder set at the start, which would otherwise stay in the record.
    settings.dumpFolder = oxa::types::string8_t();
    vul::tools::ReportStartupProblem(tracer, "No crash dumps are written: " + problem);
}

void FillCrashDumpSettings(CrashDumpSettings& settings, oxa::ITracer* tracer)
{
    FillCrashDumpSettings(settings, static_cast<std::uint32_t>(::getuid()), vul::tools::GetExecutablePath().c_str(),
                          CrashDumpPaths(), tracer);
}

}  // namespace vul::loader
