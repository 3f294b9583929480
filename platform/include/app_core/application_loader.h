// The application loader of the application-infrastructure library: hosts the application object.
#pragma once

#include <cstdint>

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"

namespace vul::loader {
struct TraceSettings;
struct CrashDumpSettings;
}  // namespace vul::loader

namespace app_core::loader {

class IApplicationController;

constexpr oxa::iid_t iidApplicationLoader = 0x8A2F6563u;

// The library's base name; the module-path rule turns it into libapp_core_legacy.so.
constexpr char16_t kApplicationLoaderModule[] = u"app_core_legacy";

class IApplicationLoader : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidApplicationLoader);
  // Slot 3: sets up tracing and crash dumps from the two records, calls controller->Run on the
  // calling thread and returns its outcome as the process's exit code. The records, the start flags
  // and the optional text (null when absent) stay the caller's.
  virtual int RunApplication(const vul::loader::TraceSettings* traceSettings, const std::int32_t* startFlags,
                             const vul::loader::CrashDumpSettings* crashDumpSettings,
                             const oxa::types::string16_t* optionalText, IApplicationController* controller) = 0;

 protected:
  ~IApplicationLoader() = default;
};

}  // namespace app_core::loader
