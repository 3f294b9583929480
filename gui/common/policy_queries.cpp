/*
 * Answers policy questions by fetching an interface of the service through the application object
 * and making one call on it. The questions about the policy record share AskPolicy and let its
 * exceptions through to the caller, while the task-rights question turns every exception into an
 * error code.
 */
#include "gui/common/policy_queries.h"

#include "gui/nulo_gui_app.h"
#include "oxa/trace.h"
#include "platform/include/service/policy_provider.h"
#include "vul_utils/vul_policy.h"

namespace vul::gui::policy {

namespace {

// The policy record as the service fills it, and the service's answer.
result_t AskPolicy(vul::VulPolicy& policy) {
  const oxa::objptr_t<vul::IPolicyManager> manager =
      NuloGuiApp::GetInstance()->GetRemoteInterfaceImpl<vul::IPolicyManager>();
  return manager->GetPolicy(policy);
}

}  // namespace

result_t IsUserManageTasksAllowed(bool& allowUserManageLocalTasks, bool& allowUserManageGroupTasks) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::policy::IsUserManageTasksAllowed(bool&, bool&)"
                                  << "(..., ...)");
  try {
    const oxa::objptr_t<vul::IPolicyProvider> provider =
        NuloGuiApp::GetInstance()->GetRemoteInterfaceImpl<vul::IPolicyProvider>();
    if (!provider) return oxa::errUnspecified;
    return provider->GetTaskManagementRights(allowUserManageLocalTasks, allowUserManageGroupTasks);
  } catch (...) {
    return oxa::errUnspecified;
  }
}

bool IsUnderPolicy() {
  OXA_TRACE_INFO(GetTracer(), "bool vul::gui::policy::IsUnderPolicy()" << "()");
  vul::VulPolicy policy;
  // Compared with sOk rather than tested for success: an answer of 0x2d280003 is no failure, yet
  // gives false.
  return AskPolicy(policy) == oxa::sOk;
}

bool IsTAVUnderPolicy() {
  OXA_TRACE_INFO(GetTracer(), "bool vul::gui::policy::IsTAVUnderPolicy()" << "()");
  return IsUnderPolicy();
}

std::int32_t GetPolicyType() {
  OXA_TRACE_INFO(GetTracer(), "vul::VulPolicy::PolicyType vul::gui::policy::GetPolicyType()" << "()");
  vul::VulPolicy policy;
  // The record is read only after an answer of 0, so whatever another answer left in it is not
  // used.
  return AskPolicy(policy) == oxa::sOk ? policy.PolicyType : vul::VulPolicy::NoPolicy;
}

}  // namespace vul::gui::policy
