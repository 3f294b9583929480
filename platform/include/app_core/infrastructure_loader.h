// The infrastructure loader that the application-infrastructure library hands to the application's
// Run: the root service locator, the legacy plug-in framework and the service manager.
#pragma once

#include <cstdint>

#include "oxa/interfaces.h"
#include "oxa/result.h"

namespace app_core::loader {

struct LegacyFrameworkConfig;
struct ServiceManagerConfig;

constexpr oxa::iid_t iidApplicationInfrastructureLoader = 0x5E0D93A1u;

class IApplicationInfrastructureLoader : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidApplicationInfrastructureLoader);
  // Slot 3: the root locator with one reference for the caller, or a failure code (*out null).
  virtual result_t GetRootServiceLocator(oxa::IServiceLocator** out) = 0;
  // Slot 4: starts the legacy plug-in framework; the record is read during the call only.
  virtual result_t StartLegacyFramework(const LegacyFrameworkConfig* config) = 0;
  // Slot 5: undoes slot 4; callers ignore the result.
  virtual result_t StopLegacyFramework() = 0;
  // Slots 6 and 7: offered by the host, never called by the application.
  virtual result_t Reserved6() = 0;
  virtual result_t Reserved7() = 0;
  // Slot 8: starts the service manager; the record is read during the call only. A non-negative
  // result means its services are reachable through the root locator.
  virtual result_t StartServiceManager(const ServiceManagerConfig* config) = 0;
  // Slot 9: undoes slot 8; callers ignore the result.
  virtual result_t StopServiceManager() = 0;

 protected:
  ~IApplicationInfrastructureLoader() = default;
};

}  // namespace app_core::loader
