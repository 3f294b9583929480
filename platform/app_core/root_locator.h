// The root service locator of the stand-in host: the framework services of the process by id.
#pragma once

#include <map>
#include <mutex>

#include "oxa/interfaces.h"
#include "platform/app_core/ref_counted.h"

namespace app_core::standin {

class RootLocator final : public RefCounted<oxa::IServiceLocator> {
 public:
  // Serves iid from object (asked with QueryInterface for iid on every request).
  void Register(oxa::iid_t iid, oxa::IObject* object);
  void Unregister(oxa::iid_t iid);
  // Drops every service; later requests fail with "not found".
  void Clear();

  // Journaled as "RootLocator.GetInterface"; a failure is injected by the name
  // "RootLocator.GetInterface:0x<8 hex digits>" of the requested id.
  result_t GetInterface(oxa::iid_t iid, std::uint32_t provider, void** out) override;

 private:
  std::mutex m_mutex;
  std::map<oxa::iid_t, oxa::objptr_t<oxa::IObject>> m_services;
};

}  // namespace app_core::standin
