// Reads the trace and crash-dump records that the application hands to RunApplication.
#pragma once

#include <json/value.h>

#include "platform/app_core/file_tracer.h"

namespace vul::loader {
struct TraceSettings;
struct CrashDumpSettings;
}  // namespace vul::loader

namespace app_core::standin {

// The file tracer's configuration: the record's file-trace part when present, else no tracing.
FileTracer::Config TracerConfigFrom(const vul::loader::TraceSettings& settings);

// The records as journal arguments.
Json::Value Decode(const vul::loader::TraceSettings& settings);
Json::Value Decode(const vul::loader::CrashDumpSettings& settings);

}  // namespace app_core::standin
