/*
 * Keeps the sequence of accepted states under a mutex and journals each report with its result.
 * States hands out a copy taken under the same mutex, so a caller can walk it while further
 * reports arrive.
 */
#include "platform/app_core/state_reporter.h"

#include "platform/app_core/journal.h"

namespace app_core::standin {

result_t StateReporter::StateChanged(app_core::loader::application_state state, std::uint32_t waitHint,
                                     app_core::loader::application_control_code control, result_t code) {
  result_t result = oxa::sOk;
  InjectedFailure("StateReporter.StateChanged", result);
  // An injected failure leaves the state out of the list, yet the call is still journaled below
  // with the failing result.
  if (OXA_SUCCEEDED(result)) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_states.push_back(state);
  }
  Json::Value args(Json::objectValue);
  args["state"] = static_cast<Json::UInt>(state);
  args["waitHint"] = waitHint;
  args["control"] = static_cast<Json::UInt>(control);
  args["code"] = Hex(static_cast<std::uint32_t>(code));
  args["result"] = Hex(static_cast<std::uint32_t>(result));
  Journal("StateReporter.StateChanged", args);
  return result;
}

std::vector<app_core::loader::application_state> StateReporter::States() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_states;
}

}  // namespace app_core::standin
