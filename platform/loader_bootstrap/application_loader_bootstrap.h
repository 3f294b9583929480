// Loads the application-infrastructure library and obtains its application loader.
#pragma once

#include "oxa/result.h"
#include "oxa/string.h"
#include "platform/include/app_core/application_loader.h"

namespace vul {

// The file the bootstrap opens: libapp_core_legacy.so in libraryFolder (module-path rule).
oxa::types::string16_t ApplicationLoaderPath(const oxa::types::string16_t& libraryFolder);

// Loads libapp_core_legacy.so from the product's library folder with dlopen(RTLD_NOW), looks up
// oxaGetObjectFactory, obtains the object factory and has it create the application loader.
// Both outputs must be null on entry. 0 with both set on success. A dlopen or dlsym failure gives
// 0x80010100; otherwise the entry point's or CreateInstance's own code. *libraryHandle is set as
// soon as dlopen succeeds, also when a later step fails: the caller closes a non-null handle with
// dlclose in every case, after releasing the loader when one came back (also on failure). The
// factory is released before the call returns.
result_t LoadApplicationLoader(void** libraryHandle, app_core::loader::IApplicationLoader** loader);

// The same with the library taken from libraryFolder.
result_t LoadApplicationLoader(const oxa::types::string16_t& libraryFolder, void** libraryHandle,
                               app_core::loader::IApplicationLoader** loader);

// The start-flags word handed to RunApplication.
void SetStartFlag(int& flag);

}  // namespace vul
