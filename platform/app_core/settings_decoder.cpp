/*
 * Turns the trace and crash-dump records into two forms: the file tracer's configuration and JSON
 * arguments for the journal. The functions read the records without changing them, and an optional
 * part is checked for presence before it is used.
 */
#include "platform/app_core/settings_decoder.h"

#include "oxa/text.h"
#include "platform/app_core/journal.h"
#include "vul_common/crash_dump_settings.h"
#include "vul_common/trace_settings.h"

namespace app_core::standin {

FileTracer::Config TracerConfigFrom(const vul::loader::TraceSettings& settings) {
  FileTracer::Config config;
  // Set before the check below, so the line prefix is carried over even when the record has no
  // file-trace part.
  config.linePrefix = std::string(settings.linePrefix.data(), settings.linePrefix.size());
  if (!settings.fileTrace) return config;
  const vul::loader::FileTraceSettings& file = *settings.fileTrace;
  config.enabled = file.enabled;
  // The record's level is signed and the tracer's is not. A negative level such as -3 becomes 0
  // instead of wrapping to a huge number.
  config.level = file.level > 0 ? static_cast<std::uint32_t>(file.level) : 0;
  config.folder = oxa::text::Utf16ToUtf8(file.folder);
  config.filePrefix = oxa::text::Utf16ToUtf8(file.filePrefix);
  config.maxFileSize = file.maxFileSize;
  config.maxFileCount = file.maxFileCount;
  return config;
}

Json::Value Decode(const vul::loader::TraceSettings& settings) {
  Json::Value v(Json::objectValue);
  v["servicesLibrary"] = Text(settings.servicesLibrary);
  v["linePrefix"] = Text(settings.linePrefix);
  if (settings.namedTrace) {
    const vul::loader::NamedTraceSettings& named = *settings.namedTrace;
    // Indexing a member that does not exist yet creates it as an object, so the nested keys need
    // no setup.
    v["namedTrace"]["level"] = named.level;
    v["namedTrace"]["enabled"] = named.enabled;
    v["namedTrace"]["name"] = Text(named.name);
    v["namedTrace"]["text"] = Text(named.text);
    v["namedTrace"]["id"] = Hex(named.id);
    v["namedTrace"]["value"] = Json::UInt64(named.value);
  } else {
    // An absent part is written as null, so the key is there either way and a reader can tell
    // absent from disabled.
    v["namedTrace"] = Json::Value();
  }
  if (settings.fileTrace) {
    const vul::loader::FileTraceSettings& file = *settings.fileTrace;
    v["fileTrace"]["level"] = file.level;
    v["fileTrace"]["enabled"] = file.enabled;
    v["fileTrace"]["filePrefix"] = Text(file.filePrefix);
    v["fileTrace"]["folder"] = Text(file.folder);
    v["fileTrace"]["reservedNumber"] = file.reservedNumber;
    v["fileTrace"]["maxFileSize"] = Json::UInt64(file.maxFileSize);
    v["fileTrace"]["maxFileCount"] = file.maxFileCount;
    v["fileTrace"]["reservedValue"] = Json::UInt64(file.reservedValue);
    v["fileTrace"]["reservedFlag"] = file.reservedFlag;
  } else {
    v["fileTrace"] = Json::Value();
  }
  // For the reserved parts the journal tells whether they are present, not what they hold.
  v["reserved1Present"] = settings.reserved1.has_value();
  v["reserved2Present"] = settings.reserved2.has_value();
  v["reserved3Present"] = settings.reserved3.has_value();
  return v;
}

Json::Value Decode(const vul::loader::CrashDumpSettings& settings) {
  Json::Value v(Json::objectValue);
  v["dumpFolder"] = Text(settings.dumpFolder);
  v["dumpNamePattern"] = Text(settings.dumpNamePattern);
  v["maxDumpCount"] = settings.maxDumpCount;
  v["reservedValue"] = Json::UInt64(settings.reservedValue);
  v["reservedNumber"] = settings.reservedNumber;
  return v;
}

}  // namespace app_core::standin
