/*
 * Adapts the framework's client initializer to IRemoteClient by forwarding both calls unchanged;
 * the factory function only constructs the adapter and leaves connecting to a later Initialize.
 */
#include "gui/common/remote_client.h"

#include "remote/remote_client_initializer.h"

namespace vul::gui {

namespace {

class OxaRemoteClient final : public IRemoteClient {
 public:
  explicit OxaRemoteClient(oxa::IServiceLocator* localSl) : m_client(localSl) {}

  result_t Initialize(const oxa::types::string8_t& address) override { return m_client.Initialize(address); }
  oxa::objptr_t<oxa::IServiceLocator> GetRemoteServiceLocator() override { return m_client.GetRemoteServiceLocator(); }

 private:
  // Held by value, so dropping the adapter destroys it too.
  vul::remote::OxaRemoteClientInitializer m_client;
};

}  // namespace

std::unique_ptr<IRemoteClient> CreateOxaRemoteClient(oxa::IServiceLocator* localSl) {
  return std::make_unique<OxaRemoteClient>(localSl);
}

}  // namespace vul::gui
