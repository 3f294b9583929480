// The framework connection to the protection service as the product connection drives it: made
// from the local locator, connected to the service's socket, asked for the service's locator.
#pragma once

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

// The framework's remote client (vul::remote::OxaRemoteClientInitializer). Its connection settings
// carry the service's address and nothing else; the deadline of every call to the service, and of the
// greeting of a new connection, is the remoting's own. The GUI thread makes calls of its own and may
// not freeze for more than 2 s in a row, so the one call that runs into a service that stopped
// answering must end before that (the stand-in host library's remoting gives up after 1.5 s); the
// product connection makes sure that no later call waits at all.
std::unique_ptr<IRemoteClient> CreateOxaRemoteClient(oxa::IServiceLocator* localSl);

}  // namespace vul::gui
