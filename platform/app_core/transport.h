// The framework transport of the stand-in host. The stand-in has no transport of its own to run;
// the object records that the application set it up and shut it down.
#pragma once

#include "platform/app_core/ref_counted.h"
#include "platform/include/oxa/transport.h"

namespace app_core::standin {

class Transport final : public RefCounted<oxa::ITransport, oxa::ITransportInitializer> {
 public:
  // Journaled as "TransportInitializer.Deinitialize".
  result_t Deinitialize() override;
};

}  // namespace app_core::standin
