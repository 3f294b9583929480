#include "platform/loader_bootstrap/application_loader_bootstrap.h"

#include <dlfcn.h>

#include <string>

#include "oxa/text.h"
#include "platform/include/oxa/object_factory.h"
#include "vul_common/product_paths.h"
#include "vul_common/startup_data.h"
#include "vul_common/scoped_service_manager_initializer.h"

namespace vul {
namespace {

// Both system failures map to one code: a value outside the range of errno numbers gives
// "Unspecified platform error".
result_t SystemFailure() { return oxa::posix::ResultCodeFromSystemError(0xFFFFFFFEu); }

// The dynamic loader's own explanation is kept only while the call runs.
std::string LastDlError() {
  const char* text = ::dlerror();
  return text ? text : "dlerror returned nullptr";
}

}  // namespace

oxa::types::string16_t ApplicationLoaderPath(const oxa::types::string16_t& libraryFolder) {
  return BuildModulePath(app_core::loader::kApplicationLoaderModule, libraryFolder);
}

result_t LoadApplicationLoader(void** libraryHandle, app_core::loader::IApplicationLoader** loader) {
  return LoadApplicationLoader(vul::loader::AsciiToUtf16(paths::kLibraryFolder), libraryHandle, loader);
}

result_t LoadApplicationLoader(const oxa::types::string16_t& libraryFolder, void** libraryHandle,
                               app_core::loader::IApplicationLoader** loader) {
  if (!libraryHandle || !loader) return oxa::errInvalidArgument;
  const std::string path = oxa::text::Utf16ToUtf8(ApplicationLoaderPath(libraryFolder));

  void* handle = ::dlopen(path.c_str(), RTLD_NOW);
  if (!handle) {
    const std::string reason = LastDlError();
    (void)reason;
    return SystemFailure();
  }
  *libraryHandle = handle;

  ::dlerror();
  void* symbol = ::dlsym(handle, oxa::kObjectFactoryEntryName);
  if (!symbol) {
    const std::string reason = LastDlError();
    (void)reason;
    return SystemFailure();
  }
  auto entry = reinterpret_cast<oxaGetObjectFactory_t>(symbol);

  oxa::IObjectFactory* factory = nullptr;
  result_t result = entry(nullptr, oxa::iidObjectFactory, &factory);
  if (OXA_SUCCEEDED(result)) {
    // A library that reports success without a factory gives nothing to call.
    result = factory ? factory->CreateInstance(nullptr, app_core::loader::iidApplicationLoader,
                                               reinterpret_cast<void**>(loader))
                     : oxa::errInvalidResult;
  }
  if (factory) factory->Release();
  return result;
}

void SetStartFlag(int& flag) { flag = 1; }

}  // namespace vul
