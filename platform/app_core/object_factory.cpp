/*
 * Creates the application loader on request and journals each attempt with its outcome. An
 * injected failure takes the place of the creation.
 */
#include "platform/app_core/object_factory.h"

#include "platform/app_core/application_loader.h"
#include "platform/app_core/journal.h"

namespace app_core::standin {

result_t ObjectFactory::CreateInstance(oxa::IServiceLocator* locator, oxa::iid_t iid, void** out) {
  result_t result = oxa::sOk;
  if (!out) {
    result = oxa::errInvalidArgument;
  } else if (!InjectedFailure("ObjectFactory.CreateInstance", result)) {
    // The cast to the interface comes before the conversion to void*, because the caller will
    // treat the pointer as exactly that interface.
    if (iid == app_core::loader::iidApplicationLoader) {
      *out = static_cast<app_core::loader::IApplicationLoader*>(new ApplicationLoader);
    } else {
      result = oxa::errInterfaceNotSupported;
    }
  }
  // Built after the decision so that refused and injected calls are journaled too.
  Json::Value args(Json::objectValue);
  args["locator"] = locator != nullptr;
  args["iid"] = Hex(iid);
  args["result"] = Hex(static_cast<std::uint32_t>(result));
  Journal("ObjectFactory.CreateInstance", args);
  return result;
}

void ObjectFactory::OnFinalRelease() { Journal("ObjectFactory.Destroyed"); }

}  // namespace app_core::standin
