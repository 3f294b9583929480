#include "platform/remoting/interface_stubs.h"

#include <new>
#include <optional>

#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/event_subscriber_proxy.h"
#include "platform/remoting/product_info_provider_proxy.h"
#include "platform/remoting/server.h"
#include "platform/remoting/wire.h"

namespace oxa::remoting {

// ---------------------------------------------------------------- client side

bool HasProxy(iid_t iid) { return iid == vul::iidEventSubscriber || iid == vul::iidProductInfoProvider; }

result_t CreateProxy(const std::shared_ptr<ClientConnection>& connection, iid_t iid, void** out) {
    if (!out) return errInvalidArgument;
    *out = nullptr;
    switch (iid) {
    case vul::iidEventSubscriber: {
        auto* proxy = new (std::nothrow) EventSubscriberProxy(connection);
        if (!proxy) return errOutOfMemory;
        *out = static_cast<vul::IEventSubscriber*>(proxy);
        return sOk;
    }
    case vul::iidProductInfoProvider: {
        auto* proxy = new (std::nothrow) ProductInfoProviderProxy(connection);
        if (!proxy) return errOutOfMemory;
        *out = static_cast<vul::IProductInfoProvider*>(proxy);
        return sOk;
    }
    default:
        return errInterfaceNotSupported;
    }
}

result_t DispatchReceiverCall(vul::IRemoteEventsReceiver* receiver, std::uint32_t operation, Reader& in,
                              Writer& outs) {
    switch (operation) {
    case ops::kOnMessageReceive: {
        vul::Event event;
        if (!in.Event(event) || !in.AtEnd()) return errBadData;
        return receiver ? receiver->OnMessageReceive(event) : errNotFound;
    }
    case ops::kGetReceiverName: {
        if (!in.AtEnd()) return errBadData;
        if (!receiver) return errNotFound;
        oxa::types::string16_t name;
        const result_t result = receiver->GetReceiverName(name);
        outs.String16(name);
        return result;
    }
    default:
        return errMethodNotFound;
    }
}

// ---------------------------------------------------------------- service side

bool HasServiceStub(iid_t iid) { return iid == vul::iidEventSubscriber || iid == vul::iidProductInfoProvider; }

bool StubMayCallBack(iid_t iid, std::uint32_t operation) {
    // Subscribe may ask the receiver for its name. Anything unknown is treated as if it might.
    if (iid == wire::kLocatorTarget) return false;
    if (iid == vul::iidProductInfoProvider) return false;
    if (iid == vul::iidEventSubscriber) return operation != ops::kUnsubscribe;
    return true;
}

namespace {

result_t DispatchEventSubscriber(ServerConnection& connection, vul::IEventSubscriber* subscriber,
                                 std::uint32_t operation, Reader& in, Writer& outs) {
    switch (operation) {
    case ops::kSubscribe: {
        std::uint32_t handle = 0;
        vul::EventFilter filter;
        if (!in.U32(handle) || !in.EventFilter(filter) || !in.AtEnd()) return errBadData;
        const bool known = static_cast<bool>(connection.ReceiverProxy(handle, false));
        objptr_t<vul::IRemoteEventsReceiver> receiver = connection.ReceiverProxy(handle, true);
        std::optional<oxa::types::string16_t> errorText;
        const result_t result = subscriber->Subscribe(receiver.get(), filter, errorText);
        if (OXA_SUCCEEDED(result))
            connection.RememberSubscription(handle, subscriber);
        else if (!known)
            connection.ForgetSubscription(handle);
        outs.Bool(errorText.has_value());
        if (errorText) outs.String16(*errorText);
        return result;
    }
    case ops::kUnsubscribe: {
        std::uint32_t handle = 0;
        if (!in.U32(handle) || !in.AtEnd()) return errBadData;
        objptr_t<vul::IRemoteEventsReceiver> receiver = connection.ReceiverProxy(handle, false);
        if (!receiver) return errNotFound;
        const result_t result = subscriber->Unsubscribe(receiver.get());
        // Everything posted for the receiver goes out before the answer does.
        connection.FlushOneWay();
        connection.ForgetSubscription(handle);
        return result;
    }
    default:
        return errMethodNotFound;
    }
}

result_t DispatchProductInfoProvider(vul::IProductInfoProvider* provider, std::uint32_t operation, Reader& in,
                                     Writer& outs) {
    switch (operation) {
    case ops::kGetCurrentUserRole: {
        if (!in.AtEnd()) return errBadData;
        std::uint32_t role = 0;
        const result_t result = provider->GetCurrentUserRole(role);
        if (OXA_SUCCEEDED(result)) outs.U32(role);
        return result;
    }
    default:
        return errMethodNotFound;
    }
}

}  // namespace

result_t DispatchServiceCall(ServerConnection& connection, iid_t iid, IObject* object, std::uint32_t operation,
                             Reader& in, Writer& outs) {
    switch (iid) {
    case vul::iidEventSubscriber:
        return DispatchEventSubscriber(connection, static_cast<vul::IEventSubscriber*>(object), operation, in, outs);
    case vul::iidProductInfoProvider:
        return DispatchProductInfoProvider(static_cast<vul::IProductInfoProvider*>(object), operation, in, outs);
    default:
        return errInterfaceNotSupported;
    }
}

}  // namespace oxa::remoting
