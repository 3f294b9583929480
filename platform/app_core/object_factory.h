// The object factory of the stand-in host: makes the application loader.
#pragma once

#include "platform/app_core/ref_counted.h"
#include "platform/include/oxa/object_factory.h"

namespace app_core::standin {

class ObjectFactory final : public RefCounted<oxa::IObjectFactory> {
 public:
  // Only the application loader (0x8a2f6563) is made; other ids answer 0x80000001. Journaled as
  // "ObjectFactory.CreateInstance"; a failure is injected by the same name.
  result_t CreateInstance(oxa::IServiceLocator* locator, oxa::iid_t iid, void** out) override;

 protected:
  void OnFinalRelease() override;
};

}  // namespace app_core::standin
