// The protection service's product-information provider.
#pragma once

#include <cstdint>

#include "oxa/interfaces.h"
#include "oxa/result.h"

namespace vul {

constexpr oxa::iid_t iidProductInfoProvider = 0xAA26645Fu;

class IProductInfoProvider : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidProductInfoProvider);
  // Slot 3: the vul::gui::UserRole bits of the user who runs the calling program.
  virtual result_t GetCurrentUserRole(std::uint32_t& role) = 0;

 protected:
  ~IProductInfoProvider() = default;
};

}  // namespace vul
