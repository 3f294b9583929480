/*
 * Ties an interface id to the code that carries its calls, through one constant table checked at
 * compile time. The client side looks up a row to build a proxy, the service side looks up the
 * same row to run a stub, so both ends agree on what can cross. Lookups share no changing state
 * and need no lock.
 */
#include "platform/remoting/remote_interfaces.h"

#include <iterator>

#include "platform/remoting/app_info_provider_proxy.h"
#include "platform/remoting/app_settings_handler_proxy.h"
#include "platform/remoting/backup_configurator_proxy.h"
#include "platform/remoting/backup_manager_proxy.h"
#include "platform/remoting/backup_stubs.h"
#include "platform/remoting/event_storer_proxy.h"
#include "platform/remoting/event_subscriber_proxy.h"
#include "platform/remoting/interface_stubs.h"
#include "platform/remoting/policy_manager_proxy.h"
#include "platform/remoting/policy_provider_proxy.h"
#include "platform/remoting/product_info_provider_proxy.h"
#include "platform/remoting/task_manager_proxy.h"
#include "platform/remoting/task_manager_stubs.h"
#include "platform/remoting/wire.h"

namespace oxa::remoting {

namespace {

// Only the event subscriber gets the connection and a callback test; the other rows leave
// mayCallBack null, which StubMayCallBack reads as no for each of their operations.
constexpr RemoteInterface kInterfaces[] = {
    ConnectionRow<vul::IEventSubscriber, EventSubscriberProxy, DispatchEventSubscriber>(EventSubscriberMayCallBack),
    Row<vul::IProductInfoProvider, ProductInfoProviderProxy, DispatchProductInfoProvider>(),
    Row<vul::IPolicyProvider, PolicyProviderProxy, DispatchPolicyProvider>(),
    Row<vul::IPolicyManager, PolicyManagerProxy, DispatchPolicyManager>(),
    Row<vul::IAppSettingsHandler, AppSettingsHandlerProxy, DispatchAppSettingsHandler>(),
    Row<vul::IVulTaskManager, TaskManagerProxy, DispatchTaskManager>(),
    Row<vul::IVultBackupManager, BackupManagerProxy, DispatchBackupManager>(),
    Row<vul::IVulBackupConfigurator, BackupConfiguratorProxy, DispatchBackupConfigurator>(),
    Row<vul::IAppInfoProvider, AppInfoProviderProxy, DispatchAppInfoCall>(),
    Row<vul::IEventStorer, EventStorerProxy, DispatchEventStorerCall>(),
};

constexpr bool IdsAreUnique() {
    for (std::size_t i = 0; i < std::size(kInterfaces); ++i) {
        // Target 0 of a call frame is the service's locator.
        if (kInterfaces[i].iid == wire::kLocatorTarget) return false;
        // Starting at i + 1 compares each pair once: with three rows that is 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < std::size(kInterfaces); ++j)
            if (kInterfaces[i].iid == kInterfaces[j].iid) return false;
    }
    return true;
}
static_assert(IdsAreUnique(), "two rows for one interface id, or a row for the locator's target");

}  // namespace

// The pointer leads into the static table, so callers may keep it and must not free it.
const RemoteInterface* FindRemoteInterface(iid_t iid) {
    for (const RemoteInterface& row : kInterfaces)
        if (row.iid == iid) return &row;
    return nullptr;
}

const RemoteInterface* RemoteInterfacesBegin() { return std::begin(kInterfaces); }
const RemoteInterface* RemoteInterfacesEnd() { return std::end(kInterfaces); }

// Clearing *out before the lookup leaves the caller a null pointer when the interface has no row.
result_t CreateProxy(const std::shared_ptr<ClientConnection>& connection, iid_t iid, void** out) {
    if (!out) return errInvalidArgument;
    *out = nullptr;
    const RemoteInterface* row = FindRemoteInterface(iid);
    return row ? row->makeProxy(connection, out) : errInterfaceNotSupported;
}

bool StubMayCallBack(iid_t iid, std::uint32_t operation) {
    if (iid == wire::kLocatorTarget) return false;
    const RemoteInterface* row = FindRemoteInterface(iid);
    // An unknown id answers yes, which sends the call to the dispatcher's queue instead of the
    // reader thread; the refusal is then made there.
    if (!row) return true;
    return row->mayCallBack && row->mayCallBack(operation);
}

// The object must have been obtained for this same iid, because the row's function casts it to
// that interface without a check.
result_t DispatchServiceCall(ServerConnection& connection, iid_t iid, IObject* object, std::uint32_t operation,
                             Reader& in, Writer& outs) {
    const RemoteInterface* row = FindRemoteInterface(iid);
    return row ? row->dispatch(connection, object, operation, in, outs) : errInterfaceNotSupported;
}

}  // namespace oxa::remoting
