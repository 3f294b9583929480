#include "platform/remoting/interface_stubs.h"

#include <new>
#include <optional>

#include "oxa/any_struct.h"
#include "platform/remoting/app_info_provider_proxy.h"
#include "platform/remoting/app_settings_handler_proxy.h"
#include "platform/remoting/backup_stubs.h"
#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/event_subscriber_proxy.h"
#include "platform/remoting/policy_manager_proxy.h"
#include "platform/remoting/policy_provider_proxy.h"
#include "platform/remoting/product_info_provider_proxy.h"
#include "platform/remoting/server.h"
#include "platform/remoting/task_manager_stubs.h"
#include "platform/remoting/wire.h"

namespace oxa::remoting {

// ---------------------------------------------------------------- client side

namespace {
bool IsServedInterface(iid_t iid) {
    if (IsBackupInterface(iid)) return true;
    switch (iid) {
    case vul::iidEventSubscriber:
    case vul::iidProductInfoProvider:
    case vul::iidPolicyProvider:
    case vul::iidPolicyManager:
    case vul::iidAppSettingsHandler:
    case vul::iidVulTaskManager:
    case vul::iidAppInfoProvider:
        return true;
    default:
        return false;
    }
}

template <class Interface, class Proxy>
result_t MakeProxy(const std::shared_ptr<ClientConnection>& connection, void** out) {
    auto* proxy = new (std::nothrow) Proxy(connection);
    if (!proxy) return errOutOfMemory;
    *out = static_cast<Interface*>(proxy);
    return sOk;
}
}  // namespace

bool HasProxy(iid_t iid) { return IsServedInterface(iid); }

result_t CreateProxy(const std::shared_ptr<ClientConnection>& connection, iid_t iid, void** out) {
    if (!out) return errInvalidArgument;
    if (IsBackupInterface(iid)) return CreateBackupProxy(connection, iid, out);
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
    case vul::iidPolicyProvider:
        return MakeProxy<vul::IPolicyProvider, PolicyProviderProxy>(connection, out);
    case vul::iidPolicyManager:
        return MakeProxy<vul::IPolicyManager, PolicyManagerProxy>(connection, out);
    case vul::iidAppSettingsHandler:
        return MakeProxy<vul::IAppSettingsHandler, AppSettingsHandlerProxy>(connection, out);
    case vul::iidVulTaskManager:
        return CreateTaskManagerProxy(connection, out);
    case vul::iidAppInfoProvider:
        return CreateAppInfoProxy(connection, out);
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

bool HasServiceStub(iid_t iid) { return IsServedInterface(iid); }

bool StubMayCallBack(iid_t iid, std::uint32_t operation) {
    // Subscribe may ask the receiver for its name. Anything unknown is treated as if it might.
    if (iid == wire::kLocatorTarget) return false;
    if (IsBackupInterface(iid)) return false;
    if (iid == vul::iidProductInfoProvider) return false;
    if (iid == vul::iidPolicyProvider || iid == vul::iidPolicyManager || iid == vul::iidAppSettingsHandler)
        return false;
    if (iid == vul::iidVulTaskManager || iid == vul::iidAppInfoProvider) return false;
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

result_t DispatchPolicyProvider(vul::IPolicyProvider* provider, std::uint32_t operation, Reader& in, Writer& outs) {
    if (operation == ops::kCanBeStarted || operation == ops::kCanBeStopped)
        return DispatchTaskPolicy(provider, operation, in, outs);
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

}  // namespace

result_t DispatchServiceCall(ServerConnection& connection, iid_t iid, IObject* object, std::uint32_t operation,
                             Reader& in, Writer& outs) {
    if (IsBackupInterface(iid)) return DispatchBackupCall(iid, object, operation, in, outs);
    switch (iid) {
    case vul::iidEventSubscriber:
        return DispatchEventSubscriber(connection, static_cast<vul::IEventSubscriber*>(object), operation, in, outs);
    case vul::iidProductInfoProvider:
        return DispatchProductInfoProvider(static_cast<vul::IProductInfoProvider*>(object), operation, in, outs);
    case vul::iidPolicyProvider:
        return DispatchPolicyProvider(static_cast<vul::IPolicyProvider*>(object), operation, in, outs);
    case vul::iidPolicyManager:
        return DispatchPolicyManager(static_cast<vul::IPolicyManager*>(object), operation, in, outs);
    case vul::iidAppSettingsHandler:
        return DispatchAppSettingsHandler(static_cast<vul::IAppSettingsHandler*>(object), operation, in, outs);
    case vul::iidVulTaskManager:
        return DispatchTaskManager(static_cast<vul::IVulTaskManager*>(object), operation, in, outs);
    case vul::iidAppInfoProvider:
        return DispatchAppInfoCall(static_cast<vul::IAppInfoProvider*>(object), operation, in, outs);
    default:
        return errInterfaceNotSupported;
    }
}

}  // namespace oxa::remoting
