/*
 * Turns one received call into a call on a local object: the operation number picks the case, the
 * arguments are read and must use up the input, the method runs, and its outs are written beside
 * the returned result code. The event subscriber's stub also works on what the connection keeps
 * for each receiver handle, so the order of its steps matters. The client proxies read the outs in
 * the order written here, so both sides have to change together.
 */
#include "platform/remoting/interface_stubs.h"

#include <optional>

#include "oxa/any_struct.h"
#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/server.h"
#include "platform/remoting/task_manager_stubs.h"

namespace oxa::remoting {

result_t DispatchReceiverCall(vul::IRemoteEventsReceiver* receiver, std::uint32_t operation, Reader& in,
                              Writer& outs) {
    switch (operation) {
    case ops::kOnMessageReceive: {
        vul::Event event;
        // Decoding comes before the null check, so that a malformed frame gives errBadData even
        // when the receiver is already gone.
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

// Operation numbers the interface does not have also count as calling back: 3 and 9 give true,
// only 4 gives false.
bool EventSubscriberMayCallBack(std::uint32_t operation) { return operation != ops::kUnsubscribe; }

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
        result_t result = errInsufficientResources;
        if (receiver)
            result = subscriber->Subscribe(receiver.get(), filter, errorText);
        else
            errorText = oxa::types::string16_t(u"The connection holds as many receivers as it may");
        // A failed call drops the handle only if this call introduced it. When a handle that was
        // already known fails to subscribe again, its earlier subscription stays remembered.
        if (OXA_SUCCEEDED(result))
            connection.RememberSubscription(handle, subscriber);
        else if (!known)
            connection.ForgetSubscription(handle);
        // Written on failure too, since a refusal is what the text explains: a flag first, then
        // the string only if the flag is true.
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
        // On failure the outs stay empty; the client's proxy returns the failed result without
        // reading them.
        if (OXA_SUCCEEDED(result)) outs.U32(role);
        return result;
    }
    default:
        return errMethodNotFound;
    }
}

result_t DispatchPolicyProvider(vul::IPolicyProvider* provider, std::uint32_t operation, Reader& in, Writer& outs) {
    // These two take a task name, so they must branch off before the check below, which accepts
    // only empty arguments.
    if (operation == ops::kCanBeStarted || operation == ops::kCanBeStopped)
        return DispatchTaskPolicy(provider, operation, in, outs);
    // Shared by all the remaining cases, so an unknown operation with leftover bytes gives
    // errBadData here, not errMethodNotFound.
    if (!in.AtEnd()) return errBadData;
    switch (operation) {
    case 5:
        return provider->Reserved3();
    case 6:
        return provider->Reserved4();
    case 7:
        return provider->Reserved5();
    case ops::kGetTaskManagementRights: {
        bool local = false, group = false;
        const result_t result = provider->GetTaskManagementRights(local, group);
        if (OXA_SUCCEEDED(result)) {
            outs.Bool(local);
            outs.Bool(group);
        }
        return result;
    }
    default:
        return errMethodNotFound;
    }
}

result_t DispatchPolicyManager(vul::IPolicyManager* manager, std::uint32_t operation, Reader& in, Writer& outs) {
    switch (operation) {
    case ops::kGetPolicy: {
        if (!in.AtEnd()) return errBadData;
        vul::VulPolicy policy;
        const result_t result = manager->GetPolicy(policy);
        if (OXA_SUCCEEDED(result)) outs.Policy(policy);
        return result;
    }
    default:
        return errMethodNotFound;
    }
}

result_t DispatchAppSettingsHandler(vul::IAppSettingsHandler* handler, std::uint32_t operation, Reader& in,
                                    Writer& outs) {
    switch (operation) {
    case ops::kGetAppSettings: {
        if (!in.AtEnd()) return errBadData;
        any_struct_t holder;
        const result_t result = handler->GetAppSettings(holder);
        if (OXA_FAILED(result)) return result;
        // Only the application settings cross.
        if (holder.empty() || holder.serid() != vul::settings::AppSettings::SerId) return errUnexpected;
        outs.AppSettings(*static_cast<const vul::settings::AppSettings*>(holder.get()));
        return result;
    }
    case ops::kSetAppSettings: {
        vul::settings::SettingsChangeList changes;
        vul::SetAppSettingsOptions options;
        if (!in.ChangeList(changes) || !in.SetAppSettingsOptions(options) || !in.AtEnd()) return errBadData;
        types::vector_t<vul::TrMessage> messages;
        const result_t result = handler->SetAppSettings(changes, messages, options);
        // The messages go out whatever the result, because a refused change may have some to
        // report. If they cannot be encoded, the partial bytes are dropped and a single zero is
        // sent instead, while the handler's result still stands. Clearing empties the whole
        // writer, so nothing may be written ahead of the messages.
        if (!outs.TrMessages(messages)) {
            outs.Bytes().clear();
            outs.U32(0);
        }
        return result;
    }
    default:
        return errMethodNotFound;
    }
}

}  // namespace oxa::remoting
