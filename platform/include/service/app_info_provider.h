// The protection service's application-information provider.
#pragma once

#include "oxa/interfaces.h"
#include "oxa/result.h"

namespace vul {

struct AppInfo;  // vul_utils

constexpr oxa::iid_t iidAppInfoProvider = 0x679B17DCu;

class IAppInfoProvider : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidAppInfoProvider);
  // Slot 3: fills the record in place; a negative result means that nothing can be relied on.
  virtual result_t GetAppInfo(vul::AppInfo& appInfo) = 0;

 protected:
  ~IAppInfoProvider() = default;
};

}  // namespace vul
