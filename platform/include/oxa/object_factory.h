// The object factory of a framework module and the module's exported entry point.
#pragma once

#include <cstdint>

#include "oxa/interfaces.h"
#include "oxa/result.h"

namespace oxa {

constexpr iid_t iidObjectFactory = 0x79470E9Cu;

// Creates the objects that a module offers, by interface id.
class IObjectFactory : public IObject {
 public:
  OXA_DECLARE_IID(iidObjectFactory);
  // Slot 3. locator may be null. On success *out holds the new object with one reference for the
  // caller; on failure *out is left null (callers set it to null first).
  virtual result_t CreateInstance(IServiceLocator* locator, iid_t iid, void** out) = 0;

 protected:
  ~IObjectFactory() = default;
};

}  // namespace oxa

// The one symbol that a framework module exports: gives the module's object factory with one
// reference. factoryId names the factory wanted (iidObjectFactory).
extern "C" {
typedef result_t (*oxaGetObjectFactory_t)(oxa::IServiceLocator* locator, oxa::iid_t factoryId,
                                          oxa::IObjectFactory** factory);
}

namespace oxa {
// The symbol name to look the entry point up by.
constexpr char kObjectFactoryEntryName[] = "oxaGetObjectFactory";
}  // namespace oxa
