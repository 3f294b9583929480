// Whether a central policy governs the host and what it allows. No state: every call asks the
// protection service anew through the remote service locator, on any thread.
#pragma once

#include <cstdint>

#include "oxa/result.h"

namespace vul::gui::policy {

// The service's answer on whether a user may manage local and group tasks. Every failure to reach
// the service (no connection, no interface, any exception) gives 0x8000004B without a trace and
// leaves the flags as the caller preset them; a failing answer of the service is passed through.
result_t IsUserManageTasksAllowed(bool& allowUserManageLocalTasks, bool& allowUserManageGroupTasks);

// True exactly when the service's policy manager answers 0 (any other code, success codes
// included, means no policy). Throws "No connection to product" and "Cannot get interface from the
// service" from the application's accessor.
bool IsUnderPolicy();

// Whether the cloud-network setting is locked: any central policy locks it.
bool IsTAVUnderPolicy();

// The kind of policy that applies (vul::VulPolicy::PolicyType), 0 when none does. Throws as
// IsUnderPolicy.
std::int32_t GetPolicyType();

}  // namespace vul::gui::policy
