// The framework transport of the application-infrastructure library, as the application sees it.
#pragma once

#include "oxa/interfaces.h"
#include "oxa/result.h"

namespace oxa {

constexpr iid_t iidTransport = 0xB807F8E2u;
constexpr iid_t iidTransportInitializer = 0xFE614BF3u;

// What the root locator hands out for iidTransport; the application only asks it for the
// initializer interface below.
class ITransport : public IObject {
 public:
  OXA_DECLARE_IID(iidTransport);

 protected:
  ~ITransport() = default;
};

// Held by the application for its whole run.
class ITransportInitializer : public IObject {
 public:
  OXA_DECLARE_IID(iidTransportInitializer);
  // Slot 3: shuts the transport down at the end of the run; the application ignores the result.
  virtual result_t Deinitialize() = 0;

 protected:
  ~ITransportInitializer() = default;
};

}  // namespace oxa
