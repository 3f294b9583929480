/*
 * Fetches the service's settings into a generic structure holder and sends setting changes to it.
 * Both methods wait in ClientConnection::Call and require the answer to decode to its last byte;
 * otherwise the connection is marked broken and errBadData returned. They differ on failure:
 * GetAppSettings gives up on a failed result at once, while SetAppSettings still reads the
 * messages that came with it.
 */
#include "platform/remoting/app_settings_handler_proxy.h"

#include <new>

#include "oxa/structure_descriptor.h"
#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/heap_allocator.h"
#include "platform/remoting/interface_stubs.h"
#include "vul_common/app_settings.h"

namespace oxa::remoting {

namespace {
// The function-local static is built once, on the first call, even if several threads arrive
// together; later calls give the same object.
const oxa::detail::structure_descriptor& AppSettingsDescriptor() {
    static const oxa::detail::structure_descriptor descriptor =
        oxa::MakeStructureDescriptor<vul::settings::AppSettings>(vul::settings::AppSettings::SerId,
                                                                 "vul::settings::AppSettings");
    return descriptor;
}
}  // namespace

result_t AppSettingsHandlerProxy::GetAppSettings(any_struct_t& settings) {
    std::vector<std::uint8_t> outs;
    const result_t result =
        m_connection->Call(vul::iidAppSettingsHandler, ops::kGetAppSettings, std::vector<std::uint8_t>(), outs);
    if (OXA_FAILED(result)) return result;
    Reader in(outs);
    vul::settings::AppSettings received;
    if (!in.AppSettings(received) || !in.AtEnd()) {
        m_connection->MarkBroken();
        return errBadData;
    }
    try {
        settings.assign(&received, &AppSettingsDescriptor(), HeapAllocator());
    } catch (const std::bad_alloc&) {
        // The answer was sound and only the local copy failed, so the connection is not marked
        // broken.
        return errOutOfMemory;
    }
    return result;
}

result_t AppSettingsHandlerProxy::SetAppSettings(const vul::settings::SettingsChangeList& changes,
                                                 types::vector_t<vul::TrMessage>& messages,
                                                 const vul::SetAppSettingsOptions& options) {
    Writer args;
    args.ChangeList(changes);
    args.SetAppSettingsOptions(options);
    std::vector<std::uint8_t> outs;
    const result_t result = m_connection->Call(vul::iidAppSettingsHandler, ops::kSetAppSettings, args.Bytes(), outs);
    // A failure of the remoting itself comes without outs; the service's refusals carry its messages.
    if (outs.empty()) return result;
    Reader in(outs);
    types::vector_t<vul::TrMessage> received;
    if (!in.TrMessages(received) || !in.AtEnd()) {
        m_connection->MarkBroken();
        return errBadData;
    }
    // Appended only after the whole list decoded, so messages keeps its contents on errBadData;
    // result may still be a failure here.
    for (vul::TrMessage& message : received) messages.push_back(std::move(message));
    return result;
}

}  // namespace oxa::remoting
