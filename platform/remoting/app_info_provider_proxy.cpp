/*
 * Carries GetAppInfo across the connection, using the same codec in both directions. The proxy
 * encodes the caller's record, makes the call and decodes the answer; DispatchAppInfoCall mirrors
 * it on the service side, running the provider between decoding and encoding.
 */
#include "platform/remoting/app_info_provider_proxy.h"

#include <vector>

#include "platform/remoting/app_info_codec.h"
#include "platform/remoting/client_connection.h"

namespace oxa::remoting {

result_t AppInfoProviderProxy::GetAppInfo(vul::AppInfo& appInfo) {
    Writer args;
    if (!WriteAppInfo(args, appInfo)) return errInvalidArgument;
    std::vector<std::uint8_t> outs;
    const result_t result = m_connection->Call(vul::iidAppInfoProvider, ops::kGetAppInfo, args.Bytes(), outs);
    if (OXA_FAILED(result)) return result;
    Reader in(outs);
    vul::AppInfo received;
    if (!ReadAppInfo(in, received) || !in.AtEnd()) {
        m_connection->MarkBroken();
        return errBadData;
    }
    appInfo = std::move(received);
    return result;
}

result_t DispatchAppInfoCall(vul::IAppInfoProvider* provider, std::uint32_t operation, Reader& in, Writer& outs) {
    switch (operation) {
    case ops::kGetAppInfo: {
        vul::AppInfo info;
        // Decoding comes before the provider check, so malformed arguments give errBadData even
        // when there is no provider.
        if (!ReadAppInfo(in, info) || !in.AtEnd()) return errBadData;
        if (!provider) return errNotFound;
        const result_t result = provider->GetAppInfo(info);
        if (OXA_SUCCEEDED(result) && !WriteAppInfo(outs, info)) {
            // WriteAppInfo may have written fields before it failed; a part record must not go out
            // with the error.
            outs.Bytes().clear();
            return errUnexpected;
        }
        return result;
    }
    default:
        return errMethodNotFound;
    }
}

}  // namespace oxa::remoting
