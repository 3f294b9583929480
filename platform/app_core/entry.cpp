// The library's one exported symbol, and what it reports when it is unloaded.
#include "platform/app_core/journal.h"
#include "platform/app_core/object_factory.h"
#include "platform/app_core/ref_counted.h"

namespace app_core::standin {
namespace {

__attribute__((destructor)) void OnUnload() {
  Json::Value args(Json::objectValue);
  args["liveObjects"] = LiveObjectCount().load();
  Journal("Library.Unload", args);
}

}  // namespace
}  // namespace app_core::standin

extern "C" __attribute__((visibility("default"))) result_t oxaGetObjectFactory(oxa::IServiceLocator* locator,
                                                                              oxa::iid_t factoryId,
                                                                              oxa::IObjectFactory** factory) {
  using namespace app_core::standin;
  result_t result = oxa::sOk;
  if (!factory) {
    result = oxa::errInvalidArgument;
  } else if (!InjectedFailure("oxaGetObjectFactory", result)) {
    if (factoryId == oxa::iidObjectFactory)
      *factory = new ObjectFactory;
    else
      result = oxa::errInterfaceNotSupported;
  }
  Json::Value args(Json::objectValue);
  args["locator"] = locator != nullptr;
  args["factoryId"] = Hex(factoryId);
  args["result"] = Hex(static_cast<std::uint32_t>(result));
  Journal("oxaGetObjectFactory", args);
  return result;
}

// The entry point keeps the signature the loaders look it up by.
static_assert(std::is_same<decltype(&oxaGetObjectFactory), oxaGetObjectFactory_t>::value, "entry signature");
