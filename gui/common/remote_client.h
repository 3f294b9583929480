// The framework connection to the protection service as the product connection drives it: made
// from the local locator, connected to the service's socket, asked for the service's locator.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"

namespace vul::gui {

class IRemoteClient {
 public:
  virtual ~IRemoteClient() = default;
  // Connects to the service at address (the path of its local socket); negative on failure.
  virtual result_t Initialize(const oxa::types::string8_t& address) = 0;
  // The service's locator with a new reference, asked of the connection anew on every call; none
  // when there is no connection or it is lost. Never throws.
  virtual oxa::objptr_t<oxa::IServiceLocator> GetRemoteServiceLocator() = 0;
};

// Makes a remote client (not yet connected) from the local locator; throws when the local locator
// lacks what the client needs.
using RemoteClientFactory = std::function<std::unique_ptr<IRemoteClient>(oxa::IServiceLocator* localSl)>;

// The deadline of every call to the service, and of the greeting of a new connection. The GUI thread
// makes calls of its own and may not freeze for more than 2 s in a row, so the one call that runs
// into a service that stopped answering may take no longer than this; the product connection makes
// sure that no later call waits at all. The same deadline holds for the models' worker threads: the
// service answers every call of this program from what it holds, so an answer that takes this long
// means that the service is stuck.
constexpr std::uint32_t kCallDeadlineMs = 1500;

// The framework's remote client (vul::remote::OxaRemoteClientInitializer), with kCallDeadlineMs.
std::unique_ptr<IRemoteClient> CreateOxaRemoteClient(oxa::IServiceLocator* localSl);

}  // namespace vul::gui
