// The client's IEventSubscriber: Subscribe registers the receiver with the connection under a
// handle that the service calls back; Unsubscribe lets go of it whatever the service answers.
#pragma once

#include <memory>

#include "platform/include/service/event_subscriber.h"
#include "platform/remoting/counted_object.h"

namespace oxa::remoting {

class ClientConnection;

class EventSubscriberProxy final : public CountedObject<vul::IEventSubscriber> {
public:
    explicit EventSubscriberProxy(std::shared_ptr<ClientConnection> connection) : m_connection(std::move(connection)) {}

    result_t Subscribe(vul::IRemoteEventsReceiver* receiver, const vul::EventFilter& filter,
                       std::optional<oxa::types::string16_t>& errorText) override;
    result_t Unsubscribe(vul::IRemoteEventsReceiver* receiver) override;

private:
    std::shared_ptr<ClientConnection> m_connection;
};

}  // namespace oxa::remoting
