// The state reporter that RunApplication hands to the application's Run.
#pragma once

#include <mutex>
#include <vector>

#include "platform/app_core/ref_counted.h"
#include "platform/include/app_core/application_controller.h"

namespace app_core::standin {

class StateReporter final : public RefCounted<app_core::loader::IApplicationStateReporter> {
 public:
  // Journaled as "StateReporter.StateChanged"; accepts every state unless a failure is injected.
  result_t StateChanged(app_core::loader::application_state state, std::uint32_t waitHint,
                        app_core::loader::application_control_code control, result_t code) override;

  std::vector<app_core::loader::application_state> States() const;

 private:
  mutable std::mutex m_mutex;
  std::vector<app_core::loader::application_state> m_states;
};

}  // namespace app_core::standin
