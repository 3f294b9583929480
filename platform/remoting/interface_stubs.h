// The stubs of the service's first interfaces (event subscriber, product information, policy,
// application settings) and of the client's event receiver, and their operation numbers: an
// operation is numbered by its slot in the interface's virtual table (0 to 2 are IObject's).
#pragma once

#include <cstdint>
#include <memory>

#include "oxa/interfaces.h"
#include "platform/include/service/app_settings_handler.h"
#include "platform/include/service/event_subscriber.h"
#include "platform/include/service/policy_provider.h"
#include "platform/include/service/product_info_provider.h"
#include "platform/include/service/remote_events_receiver.h"

namespace oxa::remoting {

class ClientConnection;
class ServerConnection;
class Reader;
class Writer;

namespace ops {
constexpr std::uint32_t kSubscribe = 3;            // IEventSubscriber
constexpr std::uint32_t kUnsubscribe = 4;          // IEventSubscriber
constexpr std::uint32_t kGetCurrentUserRole = 3;   // IProductInfoProvider
constexpr std::uint32_t kOnMessageReceive = 3;     // IRemoteEventsReceiver
constexpr std::uint32_t kGetReceiverName = 4;      // IRemoteEventsReceiver
constexpr std::uint32_t kGetTaskManagementRights = 8;  // IPolicyProvider (3 to 7 are never called)
constexpr std::uint32_t kGetPolicy = 3;            // IPolicyManager
constexpr std::uint32_t kGetAppSettings = 3;       // IAppSettingsHandler
constexpr std::uint32_t kSetAppSettings = 4;       // IAppSettingsHandler
}  // namespace ops

// The stubs of the interfaces above: each decodes one call's arguments (0x80000310 when they do
// not), runs it on the service's object and encodes the outs; 0x80000057 for an operation the
// interface does not have.
result_t DispatchEventSubscriber(ServerConnection& connection, vul::IEventSubscriber* subscriber,
                                 std::uint32_t operation, Reader& in, Writer& outs);
// Subscribe may ask the receiver for its name; Unsubscribe never calls back.
bool EventSubscriberMayCallBack(std::uint32_t operation);
result_t DispatchProductInfoProvider(vul::IProductInfoProvider* provider, std::uint32_t operation, Reader& in,
                                     Writer& outs);
result_t DispatchPolicyProvider(vul::IPolicyProvider* provider, std::uint32_t operation, Reader& in, Writer& outs);
result_t DispatchPolicyManager(vul::IPolicyManager* manager, std::uint32_t operation, Reader& in, Writer& outs);
result_t DispatchAppSettingsHandler(vul::IAppSettingsHandler* handler, std::uint32_t operation, Reader& in,
                                    Writer& outs);

// Runs a callback frame's operation on a local receiver (client side). 0x80000310 when the
// arguments do not decode (the connection is then closed); without a receiver (null) the
// arguments are still checked, and a good frame gives 0x8000004c.
result_t DispatchReceiverCall(vul::IRemoteEventsReceiver* receiver, std::uint32_t operation, Reader& in,
                              Writer& outs);

// The service-side stand-in for the client's receiver registered under handle.
objptr_t<vul::IRemoteEventsReceiver> MakeRemoteReceiverProxy(const std::shared_ptr<ServerConnection>& connection,
                                                             std::uint32_t handle);

}  // namespace oxa::remoting
