// The protection service's policy provider and policy manager.
#pragma once

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"

namespace vul {

struct VulPolicy;

constexpr oxa::iid_t iidPolicyProvider = 0x64E90A4Eu;
constexpr oxa::iid_t iidPolicyManager = 0x6E7BAC6Cu;

class IPolicyProvider : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidPolicyProvider);
  // Slots 3 and 4: whether the current user may start (stop) the task of that name; a negative
  // result means that the service has no answer.
  virtual result_t CanBeStarted(const oxa::types::string16_t& taskName, bool& allowed) = 0;
  virtual result_t CanBeStopped(const oxa::types::string16_t& taskName, bool& allowed) = 0;
  // Slots 5 to 7: offered by the service, never called by the program.
  virtual result_t Reserved3() = 0;
  virtual result_t Reserved4() = 0;
  virtual result_t Reserved5() = 0;
  // Slot 8: whether a user may manage local tasks and group tasks.
  virtual result_t GetTaskManagementRights(bool& allowUserManageLocalTasks, bool& allowUserManageGroupTasks) = 0;

 protected:
  ~IPolicyProvider() = default;
};

class IPolicyManager : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidPolicyManager);
  // Slot 3: exactly 0 when a central policy applies (the record is then filled); any other value,
  // success codes included, means that no policy applies.
  virtual result_t GetPolicy(vul::VulPolicy& policy) = 0;

 protected:
  ~IPolicyManager() = default;
};

}  // namespace vul
