// The client's IAppSettingsHandler: the service's application settings, and changes to them.
#pragma once

#include <memory>

#include "platform/include/service/app_settings_handler.h"
#include "platform/remoting/counted_object.h"

namespace oxa::remoting {

class ClientConnection;

class AppSettingsHandlerProxy final : public CountedObject<vul::IAppSettingsHandler> {
public:
    explicit AppSettingsHandlerProxy(std::shared_ptr<ClientConnection> connection)
        : m_connection(std::move(connection)) {}

    // The holder gets a vul::settings::AppSettings (serializable id 0x6009a125) on the C heap.
    result_t GetAppSettings(any_struct_t& settings) override;
    // The service's messages are appended also when it refuses the change.
    result_t SetAppSettings(const vul::settings::SettingsChangeList& changes,
                            types::vector_t<vul::TrMessage>& messages,
                            const vul::SetAppSettingsOptions& options) override;

private:
    std::shared_ptr<ClientConnection> m_connection;
};

}  // namespace oxa::remoting
