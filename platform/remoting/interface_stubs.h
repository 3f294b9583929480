// The proxies and stubs of the interfaces that cross the remoting, and their operation numbers:
// an operation is numbered by its slot in the interface's virtual table (0 to 2 are IObject's).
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

// --- client side ---

// A proxy for interface iid over the connection, with one reference in *out; 0x80000001 when the
// remoting has no proxy for that interface.
result_t CreateProxy(const std::shared_ptr<ClientConnection>& connection, iid_t iid, void** out);
bool HasProxy(iid_t iid);

// Runs a callback frame's operation on a local receiver. 0x80000310 when the arguments do not
// decode (the connection is then closed); without a receiver (null) the arguments are still
// checked, and a good frame gives 0x8000004c.
result_t DispatchReceiverCall(vul::IRemoteEventsReceiver* receiver, std::uint32_t operation, Reader& in,
                              Writer& outs);

// --- service side ---

bool HasServiceStub(iid_t iid);

// Whether the stub of an operation may wait for a callback's answer while it runs (such calls run
// on the connection's dispatcher thread, never on its reader).
bool StubMayCallBack(iid_t iid, std::uint32_t operation);

// Decodes the arguments of one call, runs it on the service's object and encodes the outs.
result_t DispatchServiceCall(ServerConnection& connection, iid_t iid, IObject* object, std::uint32_t operation,
                             Reader& in, Writer& outs);

// The service-side stand-in for the client's receiver registered under handle.
objptr_t<vul::IRemoteEventsReceiver> MakeRemoteReceiverProxy(const std::shared_ptr<ServerConnection>& connection,
                                                             std::uint32_t handle);

}  // namespace oxa::remoting
