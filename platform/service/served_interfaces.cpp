/*
 * Holds two constant tables and hands out their begin and end pointers. SessionLocator walks the
 * first when a session starts, calls make on each row and files the object under the row's iid.
 * The rows of the second are functions that answer control commands, or give nothing for a command
 * that is not theirs.
 */
#include "platform/service/served_interfaces.h"

#include <cstddef>
#include <iterator>

#include "platform/service/app_info_services.h"
#include "platform/service/backup_control.h"
#include "platform/service/backup_services.h"
#include "platform/service/event_services.h"
#include "platform/service/session_services.h"
#include "platform/service/session_settings_services.h"
#include "platform/service/session_task_manager.h"
#include "platform/service/task_control.h"

namespace mivo::standin {

namespace {

constexpr ServedInterface kServed[] = {
    Serve<vul::IProductInfoProvider, SessionProductInfo>(),
    Serve<vul::IEventSubscriber, SessionEventSubscriber>(),
    Serve<vul::IPolicyProvider, SessionPolicyProvider>(),
    Serve<vul::IPolicyManager, SessionPolicyManager>(),
    Serve<vul::IAppSettingsHandler, SessionAppSettingsHandler>(),
    Serve<vul::IVulTaskManager, SessionTaskManager>(),
    Serve<vul::IVultBackupManager, SessionBackupManager>(),
    Serve<vul::IVulBackupConfigurator, SessionBackupConfigurator>(),
    Serve<vul::IAppInfoProvider, SessionAppInfoProvider>(),
    Serve<vul::IEventStorer, SessionEventStorer>(),
};

// SessionLocator keeps its objects in a map by iid, so a second row with the same id would replace
// the first row's object. Each pair is compared once, at compile time, and a match stops the
// build.
constexpr bool IdsAreUnique() {
    for (std::size_t i = 0; i < std::size(kServed); ++i)
        for (std::size_t j = i + 1; j < std::size(kServed); ++j)
            if (kServed[i].iid == kServed[j].iid) return false;
    return true;
}
static_assert(IdsAreUnique(), "two rows for one interface id");

constexpr PartControl kControls[] = {
    BackupControl,
    TaskControl,
    AppInfoControl,
    EventsControl,
};

}  // namespace

const ServedInterface* ServedInterfacesBegin() { return std::begin(kServed); }
const ServedInterface* ServedInterfacesEnd() { return std::end(kServed); }
const PartControl* PartControlsBegin() { return std::begin(kControls); }
const PartControl* PartControlsEnd() { return std::end(kControls); }

}  // namespace mivo::standin
