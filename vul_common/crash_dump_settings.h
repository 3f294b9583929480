// Where and under which name the application loader writes a crash dump.
#pragma once

#include <cstdint>
#include <string>

#include "oxa/interfaces.h"
#include "oxa/string.h"
#include "vul_common/product_paths.h"

namespace vul::loader {

struct CrashDumpSettings {
    oxa::types::string8_t dumpFolder;
    oxa::types::string8_t dumpNamePattern;
    std::int32_t maxDumpCount = 0;
    std::uint64_t reservedValue = 0;
    std::int32_t reservedNumber = 0;
};

struct CrashDumpPaths {
    std::string commonFolder = vul::paths::kCrashDumpFolder;
    std::string perUserParent = vul::paths::kPerUserCrashDumpParent;
};

// Fills the record: the common dump folder for uid 0 when it is writable, else the per-user parent
// followed by the user id, created (mode 0700) in that parent, which the install creates, and used
// only when it is a directory of this user; when it cannot be used the folder is left empty (no
// dumps are written) and the tracer, or the standard error stream, is told why. The name pattern is "%exe_%d_%p.dmp"
// with "%exe" replaced by the file name of the running program.
void FillCrashDumpSettings(CrashDumpSettings& settings, oxa::ITracer* tracer = nullptr);
void FillCrashDumpSettings(CrashDumpSettings& settings, std::uint32_t uid, const std::string& executablePath,
                           const CrashDumpPaths& paths, oxa::ITracer* tracer = nullptr);

// "%exe_%d_%p.dmp" with its first "%exe" replaced by the file name of the path.
std::string MakeDumpNamePattern(const std::string& executablePath);

}  // namespace vul::loader
