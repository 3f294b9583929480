/*
 * Journals the transport's shutdown together with its result, which is success unless an injected
 * failure puts another code in its place.
 */
#include "platform/app_core/transport.h"

#include "platform/app_core/journal.h"

namespace app_core::standin {

result_t Transport::Deinitialize() {
  result_t result = oxa::sOk;
  InjectedFailure("TransportInitializer.Deinitialize", result);
  Json::Value args(Json::objectValue);
  args["result"] = Hex(static_cast<std::uint32_t>(result));
  Journal("TransportInitializer.Deinitialize", args);
  return result;
}

}  // namespace app_core::standin
