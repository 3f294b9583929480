// Starts the framework's service manager in the application-infrastructure library and stops it
// again when it goes out of scope; optionally starts the legacy plug-in framework Telvar first.
#pragma once

#include <cstdint>
#include <memory>

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"
#include "platform/include/app_core/infrastructure_loader.h"
#include "vul_common/finalizer_list.h"

// The legacy framework's root object; written by TelvarInitializer::Init and read by nothing.
extern void* telvarRoot;

// Starts the legacy plug-in framework Telvar through the infrastructure loader and records how to
// stop it. Failures are reported on the standard error stream, not traced.
class TelvarInitializer {
 public:
  TelvarInitializer() = default;
  TelvarInitializer(const TelvarInitializer&) = delete;
  TelvarInitializer& operator=(const TelvarInitializer&) = delete;
  // Finalize, then the members go.
  ~TelvarInitializer();

  // Keeps a reference to loader, publishes OV_PLUGINS_PATH, starts the framework and fetches its
  // root object into telvarRoot. Every path comes from the product library folder; libDirectory is
  // not consulted. On failure everything this call did is undone (but the environment variable
  // stays set). Result: GetRoot's result, or the failing step's code.
  result_t Init(app_core::loader::IApplicationInfrastructureLoader* loader, oxa::IServiceLocator* sl,
                const oxa::types::string16_t& libDirectory);
  // Empties the root holder and runs the undo steps of a successful Init (stop the framework, then
  // release the loader). A second call does nothing more.
  void Finalize();

 private:
  struct RootHolder {
    void* object = nullptr;
    bool owning = true;
    std::uint64_t value = 0;
  };

  oxa::objptr_t<app_core::loader::IApplicationInfrastructureLoader> m_loader;
  vul::FinalizerList m_finalizers;
  RootHolder m_root;
};

namespace vul {

// The module file path of a module name: the part of name up to and including its last '/', then
// "lib", the rest of name and ".so", joined to folder (a '/' is inserted only when folder is not
// empty and does not end with one).
oxa::types::string16_t BuildModulePath(const oxa::types::string16_t& name, const oxa::types::string16_t& folder);

// folder joined with name: name empty gives folder, folder empty gives name, otherwise a single '/'
// between them unless folder already ends with one.
oxa::types::string16_t JoinPath(const oxa::types::string16_t& folder, const oxa::types::string16_t& name);

class ScopedServiceManagerInitializer {
 public:
  // useTelvar true: Init starts Telvar before the service manager and the destruction finalizes it
  // after the service manager has stopped.
  explicit ScopedServiceManagerInitializer(bool useTelvar);
  ScopedServiceManagerInitializer(const ScopedServiceManagerInitializer&) = delete;
  ScopedServiceManagerInitializer& operator=(const ScopedServiceManagerInitializer&) = delete;
  // Runs the finalizers last first: stop the service manager, forget the loader, finalize Telvar,
  // destroy the Telvar initializer (those that were registered).
  ~ScopedServiceManagerInitializer();

  // Builds the service-manager configuration from the files and folders given (the modules
  // "quorin_services" and "key_value_storage" in libDirectory, the two storage files in
  // storageDirectory, the manifest in libDirectory) and has loader start the service manager.
  // Returns Telvar's failure code, or exactly what StartServiceManager returned. Called once.
  result_t Init(oxa::IServiceLocator* sl, app_core::loader::IApplicationInfrastructureLoader* loader,
                bool extendedFlags, const oxa::types::string16_t& settingsFile, const oxa::types::string16_t& dataFile,
                const oxa::types::string16_t& manifest, const oxa::types::string16_t& libDirectory,
                const oxa::types::string16_t& storageDirectory, const oxa::types::string16_t& basesDirectory,
                const oxa::types::string16_t& cacheDirectory, bool saveSettings, bool saveData);

 private:
  FinalizerList finalizers;
  std::unique_ptr<TelvarInitializer> m_telvarInitializer;
  app_core::loader::IApplicationInfrastructureLoader* m_loader = nullptr;
};

}  // namespace vul
