// The application object as the application-infrastructure library runs it, and the state reporter
// through which the application tells the library how far it has come.
#pragma once

#include <cstdint>

#include "oxa/interfaces.h"
#include "oxa/result.h"

namespace app_core::loader {

class IApplicationInfrastructureLoader;

// States an application reports.
enum class application_state : std::uint32_t {
  Unknown = 0,
  Starting = 1,
  Running = 2,
  Stopping = 3,
  Stopped = 4,
};

// What the application asks of the host along with a state change.
enum class application_control_code : std::uint32_t {
  None = 0,
  Restart = 1,
  Stop = 2,
};

constexpr oxa::iid_t iidApplicationStateReporter = 0x2B7C41D6u;
constexpr oxa::iid_t iidApplicationController = 0x06509D9Bu;

class IApplicationStateReporter : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidApplicationStateReporter);
  // Slot 3. waitHint is the time in milliseconds the application expects to stay in the state; code
  // is the outcome so far. A failure code tells the application to give up.
  virtual result_t StateChanged(application_state state, std::uint32_t waitHint,
                                application_control_code control, result_t code) = 0;

 protected:
  ~IApplicationStateReporter() = default;
};

// Implemented by the application; the loader's RunApplication calls Run on its own thread.
class IApplicationController : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidApplicationController);
  // Slot 3: an operation the host may offer; applications answer 0x80000043 (not implemented).
  virtual result_t Reserved() = 0;
  // Slot 4: runs the whole application; its result becomes the loader's exit code.
  virtual result_t Run(IApplicationInfrastructureLoader* loader, IApplicationStateReporter* stateReporter) = 0;
  // Slot 5: asks a running application to end.
  virtual result_t Shutdown() = 0;

 protected:
  ~IApplicationController() = default;
};

}  // namespace app_core::loader
