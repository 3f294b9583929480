// The root object of the legacy plug-in framework, reached through the root service locator while
// that framework runs.
#pragma once

#include "oxa/interfaces.h"
#include "oxa/result.h"

constexpr oxa::iid_t iidGrootProvider = 0xEF9425BBu;

class IGrootProvider : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidGrootProvider);
  // Slot 3: stores the framework's root object in *root (not counted: it lives as long as the
  // framework runs).
  virtual result_t GetRoot(void** root) = 0;

 protected:
  ~IGrootProvider() = default;
};
