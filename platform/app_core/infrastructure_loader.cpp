/*
 * Gives the controller its view of the host: the root locator, and start and stop calls for the
 * legacy framework and the service manager. Both are modelled as a running flag under one mutex,
 * and starting the legacy framework also puts a GrootProvider into the shared locator, which
 * stopping it removes. Calls follow one pattern: check the argument, let InjectedFailure replace
 * the outcome, change the state, then journal the result. The flags outlive the calls so that the
 * host can read them once the controller is done.
 */
#include "platform/app_core/infrastructure_loader.h"

#include "platform/app_core/journal.h"
#include "platform/include/app_core/groot_provider.h"
#include "platform/include/app_core/legacy_framework_config.h"
#include "platform/include/app_core/service_manager_config.h"

namespace app_core::standin {
namespace {

// The legacy framework's root object: nothing in the application uses it beyond holding it.
struct LegacyRoot {
  // The 11 characters are followed by five zero bytes, so the name is terminated.
  char name[16] = "telvar-root";
};
// Static, so a root pointer already handed out stays valid after its provider is released or the
// framework is stopped.
LegacyRoot g_legacyRoot;

// Hands out the address of the one shared root, which carries no reference count, so the caller
// has nothing to release. On failure *root is left as it was.
class GrootProvider final : public RefCounted<IGrootProvider> {
 public:
  result_t GetRoot(void** root) override {
    result_t result = oxa::sOk;
    if (!root) {
      result = oxa::errInvalidArgument;
    } else if (!InjectedFailure("GrootProvider.GetRoot", result)) {
      *root = &g_legacyRoot;
    }
    Json::Value args(Json::objectValue);
    args["result"] = Hex(static_cast<std::uint32_t>(result));
    Journal("GrootProvider.GetRoot", args);
    return result;
  }
};

Json::Value ResultArgs(result_t result) {
  Json::Value args(Json::objectValue);
  args["result"] = Hex(static_cast<std::uint32_t>(result));
  return args;
}

Json::Value Decode(const app_core::loader::ServiceManagerConfig& c) {
  Json::Value v(Json::objectValue);
  v["servicesModulePath"] = Text(c.servicesModulePath);
  v["storageModulePath"] = Text(c.storageModulePath);
  v["reserved96"] = c.reserved96;
  // The explicit cast picks the 64-bit constructor of Json::Value, so large values are not
  // narrowed.
  v["reserved104"] = Json::UInt64(c.reserved104);
  v["reserved112"] = Json::UInt64(c.reserved112);
  // Only the size of this member is journaled, not its content.
  v["reserved120Size"] = Json::UInt64(c.reserved120.size());
  v["reserved152"] = Json::UInt64(c.reserved152);
  v["cacheDirectory"] = Text(c.cacheDirectory);
  v["basesDirectory"] = Text(c.basesDirectory);
  v["reserved256"] = Text(c.reserved256);
  v["settingsStoragePath"] = Text(c.settingsStoragePath);
  v["saveSettings"] = c.saveSettings;
  v["dataStoragePath"] = Text(c.dataStoragePath);
  v["saveData"] = c.saveData;
  // Created as an array so that an empty manifest list is journaled as [] rather than null.
  Json::Value manifests(Json::arrayValue);
  for (const app_core::loader::ManifestEntry& m : c.manifests) {
    Json::Value entry(Json::objectValue);
    entry["path"] = Text(m.path);
    entry["kind"] = m.kind;
    manifests.append(entry);
  }
  v["manifests"] = manifests;
  v["flags"] = c.flags;
  v["reserved456"] = Json::UInt64(c.reserved456);
  v["reserved464"] = Json::UInt64(c.reserved464);
  v["reserved472"] = Json::UInt64(c.reserved472);
  v["reserved480"] = Text(c.reserved480);
  v["reserved528"] = Json::UInt64(c.reserved528);
  return v;
}

Json::Value Decode(const app_core::loader::LegacyFrameworkConfig& c) {
  Json::Value v(Json::objectValue);
  v["loaderModulePath"] = Text(c.loaderModulePath);
  v["paramsModuleFile"] = Text(c.paramsModuleFile);
  v["reserved96"] = c.reserved96;
  // Tells a missing extra from one whose texts are empty; the "extra" key exists only when this is
  // true.
  v["extraPresent"] = c.extra.has_value();
  if (c.extra) {
    v["extra"]["first"] = Text(c.extra->first);
    v["extra"]["second"] = Text(c.extra->second);
    v["extra"]["third"] = Text(c.extra->third);
  }
  return v;
}

}  // namespace

InfrastructureLoader::InfrastructureLoader(RootLocator* rootLocator) : m_rootLocator(rootLocator) {}

result_t InfrastructureLoader::GetRootServiceLocator(oxa::IServiceLocator** out) {
  result_t result = oxa::sOk;
  if (!out) {
    result = oxa::errInvalidArgument;
  } else {
    *out = nullptr;
    // *out is already null here, so an injected failure cannot leave the caller with a stale
    // pointer.
    if (!InjectedFailure("InfrastructureLoader.GetRootServiceLocator", result)) {
      // This reference belongs to the caller, who must release it.
      m_rootLocator->AddRef();
      *out = m_rootLocator.get();
    }
  }
  Journal("InfrastructureLoader.GetRootServiceLocator", ResultArgs(result));
  return result;
}

result_t InfrastructureLoader::StartLegacyFramework(const app_core::loader::LegacyFrameworkConfig* config) {
  Json::Value args(Json::objectValue);
  result_t result = oxa::sOk;
  if (!config) {
    result = oxa::errInvalidArgument;
  } else {
    // Decoded before the failure check, so the journal shows the configuration of a failed start
    // too.
    args["config"] = Decode(*config);
    if (!InjectedFailure("InfrastructureLoader.StartLegacyFramework", result)) {
      // Held across both the check and the registration, so two concurrent starts cannot both
      // register a provider.
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_legacyRunning) {
        result = oxa::errAlreadyDone;
      } else {
        m_legacyRunning = true;
        GrootProvider* provider = new GrootProvider;
        m_rootLocator->Register(iidGrootProvider, static_cast<IGrootProvider*>(provider));
        // Gives up the creator's reference once the locator has the provider; from here this
        // function must not touch it.
        provider->Release();
      }
    }
  }
  args["result"] = Hex(static_cast<std::uint32_t>(result));
  Journal("InfrastructureLoader.StartLegacyFramework", args);
  return result;
}

// Undoes StartLegacyFramework under the same lock, so flag and registration change together. A
// later start is accepted again and registers a new provider.
result_t InfrastructureLoader::StopLegacyFramework() {
  result_t result = oxa::sOk;
  if (!InjectedFailure("InfrastructureLoader.StopLegacyFramework", result)) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_legacyRunning) {
      result = oxa::errNotInitialized;
    } else {
      m_legacyRunning = false;
      m_rootLocator->Unregister(iidGrootProvider);
    }
  }
  Journal("InfrastructureLoader.StopLegacyFramework", ResultArgs(result));
  return result;
}

// Journals the call, so that a use of this slot can be seen, and refuses it.
result_t InfrastructureLoader::Reserved6() {
  Journal("InfrastructureLoader.Reserved6");
  return oxa::errNotImplemented;
}

result_t InfrastructureLoader::Reserved7() {
  Journal("InfrastructureLoader.Reserved7");
  return oxa::errNotImplemented;
}

// The configuration is only journaled; the lasting effect is the flag. Without injected failures,
// start, start, stop, stop gives sOk, errAlreadyDone, sOk, errNotInitialized.
result_t InfrastructureLoader::StartServiceManager(const app_core::loader::ServiceManagerConfig* config) {
  Json::Value args(Json::objectValue);
  result_t result = oxa::sOk;
  if (!config) {
    result = oxa::errInvalidArgument;
  } else {
    args["config"] = Decode(*config);
    if (!InjectedFailure("InfrastructureLoader.StartServiceManager", result)) {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_serviceManagerRunning)
        result = oxa::errAlreadyDone;
      else
        m_serviceManagerRunning = true;
    }
  }
  args["result"] = Hex(static_cast<std::uint32_t>(result));
  Journal("InfrastructureLoader.StartServiceManager", args);
  return result;
}

result_t InfrastructureLoader::StopServiceManager() {
  result_t result = oxa::sOk;
  // An injected failure leaves the flag alone, so the service manager still counts as running
  // afterwards.
  if (!InjectedFailure("InfrastructureLoader.StopServiceManager", result)) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_serviceManagerRunning)
      m_serviceManagerRunning = false;
    else
      result = oxa::errNotInitialized;
  }
  Journal("InfrastructureLoader.StopServiceManager", ResultArgs(result));
  return result;
}

// Takes the lock for this one read, so this answer and that of LegacyFrameworkRunning may reflect
// different moments while other threads start or stop things.
bool InfrastructureLoader::ServiceManagerRunning() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_serviceManagerRunning;
}

bool InfrastructureLoader::LegacyFrameworkRunning() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_legacyRunning;
}

}  // namespace app_core::standin
