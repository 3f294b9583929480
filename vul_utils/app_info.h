#pragma once

// The application information that the protection service reports as one record: protection
// state, last scan and update, databases, rollback availability and the state of each protection
// component. Readers default-construct a record, let the service fill it in place, read what they
// need and destroy it. Fields that nothing here reads are carried unchanged; their order, widths
// and defaults are what the service writes into.

#include <cstdint>
#include <string>

#include "oxa/string.h"
#include "oxa/vector.h"
#include "platform/include/localization/tr_message.h"

namespace vul {

using TrMessageList = oxa::types::vector_t<TrMessage>;

// The program's own version, the default of AppInfo::productVersion.
inline constexpr const char* kProductVersion = "1.3.0.1054";

struct AppInfo {
    // Databases state: 0 not loaded, 1 up to date, 2 out of date, 3 totally out of date.
    struct BasesInfo {
        uint32_t state = 0;
        int64_t releaseDate = 0;  // 100-ns ticks since 1601-01-01 UTC
    };

    // One protection component. The availability takes the settings page's availability values:
    // UnknownIssue 0, Available 1, BasesNotLoaded 4, InterceptorConfigureError 5,
    // InterceptorDriverError 6, NetworkServicesError 7, NetworkInterceptorError 8, NotCertified 9.
    struct ComponentStatus {
        bool enabled = false;
        uint32_t availability = 0;
    };

    // Component records in the service's order.
    enum Component : size_t {
        FileThreatProtection = 0,
        ComponentNotShown1 = 1,
        FileIntegrityMonitoring = 2,
        FirewallManagement = 3,
        AntiVarlok = 4,
        WebThreatProtection = 5,
        DeviceControl = 6,
        RemovableDrivesMonitoring = 7,
        NetworkThreatProtection = 8,
        BehaviorDetection = 9,
        ApplicationControl = 10,
        ComponentNotShown2 = 11,
        ComponentCount = 12
    };

    AppInfo();
    AppInfo(const AppInfo&) = default;
    AppInfo& operator=(const AppInfo&) = default;
    // Releases the message lists and texts: 21, 19, the texts 17, 14, 8 and 3, then the list 2.
    ~AppInfo();

    // File threat protection (the on-access scan) is on.
    bool isOASEnabled() const { return components[FileThreatProtection].enabled; }
    uint32_t GetDatabasesState() const { return basesInfo.state; }
    // The databases count as loaded in every state but 0.
    bool AreBasesLoaded() const { return basesInfo.state != 0; }

    uint32_t reserved1 = 0;
    TrMessageList messages1;
    oxa::types::string8_t productVersion;
    int64_t lastUpdateTime = 0;       // 100-ns ticks since 1601-01-01 UTC; 0 = none
    // End of the last full scan, in seconds since 1970-01-01 UTC (not in ticks like the dates
    // around it); 0 = never. The service fills it so and every reader (the application-information
    // and protection-state models) takes it so, as they take a task's start time.
    int64_t lastMyCompScanTime = 0;
    uint32_t reserved6 = 0;
    uint32_t reserved7 = 0;
    oxa::types::string8_t text8;
    int64_t reserved9 = 0;
    int64_t reserved10 = 0;
    bool isRollbackAvailable = false;  // the last update can be rolled back
    BasesInfo basesInfo;
    uint64_t reserved13a = 0;
    uint32_t reserved13b = 0;
    int32_t updateInstallState = 0;    // 2 patch ready, 3 and 4 restart required, 5 application restart
    oxa::types::string8_t text14;
    bool flag15 = false;
    uint64_t reserved16 = 0;
    oxa::types::string8_t text17;
    uint32_t reserved18 = 0;
    TrMessageList messages19;
    uint32_t reserved20 = 0;
    TrMessageList messages21;
    uint32_t reserved22a = 0;
    uint32_t reserved22b = 0;
    uint64_t reserved22c = 0;
    uint32_t reserved23a = 1;
    uint32_t reserved23b = 0;
    uint32_t reserved23c = 1;
    uint64_t reserved24 = 0;
    bool flag25 = true;
    uint32_t reserved26 = 0;
    ComponentStatus components[ComponentCount];
    bool flag28 = false;
};

// A deep copy of a message list in storage of the source's allocator (C heap without one), exactly
// as large as the source. A failed item copy undoes the items already copied and passes on.
TrMessageList AppInfoItemsCopy(const TrMessageList& source);

namespace tools {

// The decimal text of the number ("0" to "18446744073709551615").
std::string ToString(uint64_t value);

}  // namespace tools
}  // namespace vul
