// The tracing that the program asks of the application loader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "oxa/interfaces.h"
#include "oxa/string.h"
#include "vul_common/app_settings.h"
#include "vul_common/product_paths.h"

namespace vul::loader {

struct NamedTraceSettings {
    std::int32_t level = 0;
    bool enabled = false;
    oxa::types::string16_t name;
    oxa::types::string8_t text;
    std::uint32_t id = 0x50BCFEFBu;
    std::uint64_t value = 0;
};

struct FileTraceSettings {
    std::int32_t level = 0;
    bool enabled = false;
    oxa::types::string16_t filePrefix;
    oxa::types::string16_t folder;
    std::int32_t reservedNumber = 0;
    // Bytes.
    std::uint64_t maxFileSize = 0;
    std::int32_t maxFileCount = 0;
    std::uint64_t reservedValue = 0;
    bool reservedFlag = false;
};

// Parts of the record that this program never fills.
struct ReservedTraceSettings {
    std::int32_t level = 0;
    bool enabled = false;
};

struct TraceSettings {
    // servicesLibrary and linePrefix set, every optional part absent.
    TraceSettings();
    // With fileTrace from the settings: level and enabled from traceLevel, the files named by the
    // program name and this process's id, in traceFolder. When traces are wanted in a per-user
    // folder (below perUserParent, which other users share and the install creates), the folder is
    // created with mode 0700 and used only when it is a directory of this user, not a link;
    // otherwise no trace files are written and the tracer (null: the standard error stream) is told
    // why.
    TraceSettings(const vul::settings::AppSettings& settings, const std::string& programName,
                  oxa::ITracer* tracer = nullptr, const std::string& perUserParent = vul::paths::kPerUserTraceParent);
    // With namedTrace from the trace-level index and the name.
    TraceSettings(std::int32_t traceLevelIndex, const oxa::types::string16_t& name);

    oxa::types::string16_t servicesLibrary;
    oxa::types::string8_t linePrefix;
    std::optional<NamedTraceSettings> namedTrace;
    std::optional<ReservedTraceSettings> reserved1;
    std::optional<FileTraceSettings> fileTrace;
    std::optional<oxa::types::string16_t> reserved2;
    std::optional<ReservedTraceSettings> reserved3;
};

struct TracerLevel {
    std::int32_t level;
    bool enabled;
};

// Trace-level index (None, NotDetailed, Detailed, MediumDetailed) to tracer level: off, 300, 800,
// 700; any other index gives level 0, enabled.
TracerLevel ToTracerLevel(std::int32_t traceLevelIndex);

}  // namespace vul::loader
