/*
 * Fills the trace record for the application loader. The constructors that take arguments first
 * delegate to the default one, which sets the library path and line prefix, then turn a
 * trace-level index into a tracer level and an on/off flag. One goes on to fill only the file
 * trace, the other only the named trace. File tracing also depends on a folder check, which can
 * switch it off and report why.
 */
#include "vul_common/trace_settings.h"

#include <typeinfo>

#include "oxa/text.h"
#include "vul_common/log_files.h"
#include "vul_common/private_folder.h"
#include "vul_common/product_paths.h"
#include "vul_common/startup_data.h"

namespace vul::loader {

namespace {

constexpr char kServicesModule[] = "quorin_services";
// Date and time, then two fields that the tracer fills, each followed by a tab.
constexpr char kLinePrefix[] = "%Y.%m.%d %X\t%I\t%p\t";

const oxa::types::string16_t& ServicesLibrary()
{
    // Built on the first call and reused afterwards: kLibraryFolder followed by
    // libquorin_services.so.
    static const oxa::types::string16_t library =
        AsciiToUtf16((std::string(vul::paths::kLibraryFolder) + "lib" + kServicesModule + ".so").c_str());
    return library;
}

// A per-user folder lies in a parent that other users share, so it is trusted only once it is a
// directory of this user. Other folders (the superuser's common one) are taken as they are.
bool PrivateFolderUsable(const oxa::types::string16_t& folder, const std::string& perUserParent,
                         oxa::ITracer* tracer)
{
    std::string path;
    try {
        path = oxa::text::Cast<std::string>(folder);
    } catch (const std::bad_cast&) {
        vul::tools::ReportStartupProblem(tracer, "No trace files are written: the trace folder cannot be converted");
        return false;
    }
    // Plain text prefix test: a folder that does not begin with perUserParent passes here and is
    // neither created nor examined.
    if (path.compare(0, perUserParent.size(), perUserParent) != 0)
        return true;
    std::string problem;
    if (vul::tools::PreparePrivateFolder(path, problem))
        return true;
    vul::tools::ReportStartupProblem(tracer, "No trace files are written: " + problem);
    return false;
}

}  // namespace

TracerLevel ToTracerLevel(std::int32_t traceLevelIndex)
{
    switch (traceLevelIndex) {
    case vul::types::TraceLevel::None:
        return {0, false};
    case vul::types::TraceLevel::NotDetailed:
        return {300, true};
    case vul::types::TraceLevel::Detailed:
        return {800, true};
    case vul::types::TraceLevel::MediumDetailed:
        return {700, true};
    default:
        // Unlike None, an unknown index leaves tracing enabled, so the folder check still runs for
        // it.
        return {0, true};
    }
}

TraceSettings::TraceSettings() : servicesLibrary(ServicesLibrary()), linePrefix(kLinePrefix) {}

TraceSettings::TraceSettings(const vul::settings::AppSettings& settings, const std::string& programName,
                             oxa::ITracer* tracer, const std::string& perUserParent)
    : TraceSettings()
{
    const TracerLevel level = ToTracerLevel(settings.traceLevel);
    FileTraceSettings files;
    files.level = level.level;
    files.enabled = level.enabled;
    files.filePrefix = oxa::text::Cast<oxa::types::string16_t>(vul::tools::MakeLogFilePrefix(programName));
    files.folder = settings.traceFolder;
    // Mebibytes to bytes, widened to 64 bits before the shift: 5 becomes 5242880.
    files.maxFileSize = static_cast<std::uint64_t>(settings.traceMaxFileSize) << 20;
    files.maxFileCount = settings.traceMaxFileCount;
    // The check may create the folder, so it is skipped when tracing is off. A refusal gives the
    // same level and flag as None, while the names and limits stay filled.
    if (files.enabled && !PrivateFolderUsable(files.folder, perUserParent, tracer)) {
        files.level = 0;
        files.enabled = false;
    }
    fileTrace = std::move(files);
}

TraceSettings::TraceSettings(std::int32_t traceLevelIndex, const oxa::types::string16_t& name) : TraceSettings()
{
    const TracerLevel level = ToTracerLevel(traceLevelIndex);
    NamedTraceSettings named;
    named.level = level.level;
    named.enabled = level.enabled;
    named.name = name;
    namedTrace = std::move(named);
}

}  // namespace vul::loader
