/*
 * Maps interface ids to service objects and answers requests by querying the registered object.
 * The mutex guards the map, while queries run outside it. Unregister and Clear likewise let go of
 * their objects after unlocking, since a final release may run code that calls the locator again
 * and the mutex is not recursive.
 */
#include "platform/app_core/root_locator.h"

#include "platform/app_core/journal.h"

namespace app_core::standin {

void RootLocator::Register(oxa::iid_t iid, oxa::IObject* object) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A second registration for the same id replaces the first.
  m_services[iid] = oxa::objptr_t<oxa::IObject>(object);
}

void RootLocator::Unregister(oxa::iid_t iid) {
  // Declared before the lock, so it is destroyed after it and the release happens unlocked.
  oxa::objptr_t<oxa::IObject> removed;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_services.find(iid);
  if (it == m_services.end()) return;
  removed.swap(it->second);
  m_services.erase(it);
}

void RootLocator::Clear() {
  std::map<oxa::iid_t, oxa::objptr_t<oxa::IObject>> removed;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    removed.swap(m_services);
  }
}

result_t RootLocator::GetInterface(oxa::iid_t iid, std::uint32_t provider, void** out) {
  result_t result = oxa::errNotFound;
  if (!out) {
    result = oxa::errInvalidArgument;
  } else {
    *out = nullptr;
    if (!InjectedFailure("RootLocator.GetInterface:" + Hex(iid), result)) {
      oxa::objptr_t<oxa::IObject> service;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_services.find(iid);
        // Copying the counted pointer keeps the service alive if another thread unregisters it
        // before the query below.
        if (it != m_services.end()) service = it->second;
      }
      result = service ? service->QueryInterface(iid, out) : oxa::errNotFound;
      // Gives callers a null pointer with each failed query, whatever the service left there.
      if (OXA_FAILED(result)) *out = nullptr;
    }
  }
  Json::Value args(Json::objectValue);
  args["iid"] = Hex(iid);
  args["provider"] = provider;
  args["result"] = Hex(static_cast<std::uint32_t>(result));
  Journal("RootLocator.GetInterface", args);
  return result;
}

}  // namespace app_core::standin
