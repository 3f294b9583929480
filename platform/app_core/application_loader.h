// The application loader of the stand-in host.
#pragma once

#include "platform/app_core/ref_counted.h"
#include "platform/include/app_core/application_loader.h"

namespace app_core::standin {

class ApplicationLoader final : public RefCounted<app_core::loader::IApplicationLoader> {
 public:
  // Sets up the process's framework services (allocator, the file tracer of the trace settings,
  // the transport, the root locator), the infrastructure loader and the state reporter, calls the
  // controller's Run on this thread and returns its result as the exit code. The services are
  // taken down when Run has returned. Journaled as "ApplicationLoader.RunApplication" with the
  // decoded records before the run and "ApplicationLoader.RunApplication.Returned" after it; an
  // injected failure of "ApplicationLoader.RunApplication" is returned without running.
  int RunApplication(const vul::loader::TraceSettings* traceSettings, const std::int32_t* startFlags,
                     const vul::loader::CrashDumpSettings* crashDumpSettings,
                     const oxa::types::string16_t* optionalText,
                     app_core::loader::IApplicationController* controller) override;

 protected:
  void OnFinalRelease() override;
};

}  // namespace app_core::standin
