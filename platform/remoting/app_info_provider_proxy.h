// The client's IAppInfoProvider and the remoting of the interface: its operation number, the
// proxy and the service's stub.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/include/service/app_info_provider.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/counted_object.h"

namespace oxa::remoting {

class ClientConnection;

namespace ops {
constexpr std::uint32_t kGetAppInfo = 3;  // IAppInfoProvider
}  // namespace ops

// The caller's record goes to the service, which fills it in place; the filled record comes back
// and replaces the caller's only when the call succeeded and the answer decoded whole.
class AppInfoProviderProxy final : public CountedObject<vul::IAppInfoProvider> {
public:
    explicit AppInfoProviderProxy(std::shared_ptr<ClientConnection> connection) : m_connection(std::move(connection)) {}

    result_t GetAppInfo(vul::AppInfo& appInfo) override;

private:
    std::shared_ptr<ClientConnection> m_connection;
};

// Decodes one call's arguments, runs it on the service's provider and encodes the outs. A record
// that does not decode gives errBadData and never reaches the provider.
result_t DispatchAppInfoCall(vul::IAppInfoProvider* provider, std::uint32_t operation, Reader& in, Writer& outs);

}  // namespace oxa::remoting
