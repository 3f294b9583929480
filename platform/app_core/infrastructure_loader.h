// The infrastructure loader that RunApplication hands to the application's Run: the root locator,
// the legacy plug-in framework and the service manager.
#pragma once

#include <mutex>

#include "oxa/interfaces.h"
#include "platform/app_core/ref_counted.h"
#include "platform/app_core/root_locator.h"
#include "platform/include/app_core/infrastructure_loader.h"

namespace app_core::standin {

// Each operation is journaled as "InfrastructureLoader.<operation>" with its decoded record, and a
// failure can be injected by the same name.
class InfrastructureLoader final : public RefCounted<app_core::loader::IApplicationInfrastructureLoader> {
 public:
  explicit InfrastructureLoader(RootLocator* rootLocator);

  result_t GetRootServiceLocator(oxa::IServiceLocator** out) override;
  // Starts the legacy framework: its root provider is then served by the root locator.
  result_t StartLegacyFramework(const app_core::loader::LegacyFrameworkConfig* config) override;
  result_t StopLegacyFramework() override;
  result_t Reserved6() override;
  result_t Reserved7() override;
  // Starts the service manager once; a second start without a stop answers 0x80000067.
  result_t StartServiceManager(const app_core::loader::ServiceManagerConfig* config) override;
  result_t StopServiceManager() override;

  bool ServiceManagerRunning() const;
  bool LegacyFrameworkRunning() const;

 private:
  oxa::objptr_t<RootLocator> m_rootLocator;
  mutable std::mutex m_mutex;
  bool m_serviceManagerRunning = false;
  bool m_legacyRunning = false;
};

}  // namespace app_core::standin
