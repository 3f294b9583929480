// The framework's settings-storage services of the host: the structure-descriptor cache with its
// meta-info provider, the storage factory, the settings serializer and the JSON serializer.
#pragma once

#include "platform/app_core/root_locator.h"

namespace app_core::standin {

// Creates the services and registers them with the root locator, which must already serve the
// allocator and the tracer. The descriptor registry holds the locator, so the locator's Clear at
// the end of the run is what lets both go. 0 or the code of the step that failed.
result_t RegisterSettingsServices(RootLocator& rootLocator);

}  // namespace app_core::standin
