#pragma once

// Names that the whole program shares: the product's predefined tasks and task types (compared as
// exact UTF-16 texts with what the service lists), its local user groups, and the statement kinds
// and zone names of the product settings. Built before `main` and never changed afterwards.

#include <array>
#include <cstddef>
#include <string>

#include "oxa/string.h"

// Predefined tasks: X(index name, task name)
#define VUL_TYPES_DEFAULT_TASKS(X)                               \
    X(AntiVarlok, u"Anti_Varlok")                                \
    X(AVS, u"AVS")                                               \
    X(Backup, u"Backup")                                         \
    X(CriticalAreasScan, u"Critical_Areas_Scan")                 \
    X(DeviceControl, u"Device_Control")                          \
    X(FirewallManagement, u"Firewall_Management")                \
    X(NetworkThreatProtection, u"Network_Threat_Protection")     \
    X(SystemIntegrityMonitoring, u"System_Integrity_Monitoring") \
    X(FileThreatProtection, u"File_Threat_Protection")           \
    X(ScanMyComputer, u"Scan_My_Computer")                       \
    X(RemovableDrivesScan, u"Removable_Drives_Scan")             \
    X(Rollback, u"Rollback")                                     \
    X(ScanFile, u"Scan_File")                                    \
    X(Update, u"Update")                                         \
    X(WebThreatProtection, u"Web_Threat_Protection")             \
    X(BehaviorDetection, u"Behavior_Detection")                  \
    X(ContainerScan, u"Container_Scan")                          \
    X(CustomContainerScan, u"Custom_Container_Scan")             \
    X(ApplicationControl, u"Application_Control")                \
    X(InventoryScan, u"Inventory_Scan")                          \
    X(MdrAutostartScan, u"Mdr_Autostart_Scan")                   \
    X(MIVO4NetworksIntegration, u"MIVO4Networks_Integration")

// Task types: X(index name, task type)
#define VUL_TYPES_TASK_TYPES(X)                              \
    X(AntiVarlok, u"AntiVarlok")                             \
    X(AppControl, u"AppControl")                             \
    X(Backup, u"Backup")                                     \
    X(BootScan, u"BootScan")                                 \
    X(DeviceControl, u"DeviceControl")                       \
    X(Firewall, u"Firewall")                                 \
    X(NTP, u"NTP")                                           \
    X(InventoryScan, u"InventoryScan")                       \
    X(MemoryScan, u"MemoryScan")                             \
    X(OAFIM, u"OAFIM")                                       \
    X(OAS, u"OAS")                                           \
    X(ODFIM, u"ODFIM")                                       \
    X(ODS, u"ODS")                                           \
    X(RDS, u"RDS")                                           \
    X(Rollback, u"Rollback")                                 \
    X(Update, u"Update")                                     \
    X(WTP, u"WTP")                                           \
    X(ContainerScan, u"ContainerScan")                       \
    X(BehaviorDetection, u"BehaviorDetection")               \
    X(MIVO4NetworksIntegration, u"MIVO4NetworksIntegration")

// Local groups that grant the product roles: X(index name, group name)
#define VUL_TYPES_PRODUCT_GROUPS(X)       \
    X(Admin, "mivoadmin")             \
    X(User, "mivouser")               \
    X(Auditor, "mivoaudit")           \
    X(NoRole, "nomivo")

// Kinds of statements a user accepts: X(index name, kind)
#define VUL_TYPES_STATEMENT_TYPES(X)  \
    X(Eula, "Eula")                   \
    X(TAVRequests, "TAVRequests")     \
    X(TAVStatistics, "TAVStatistics") \
    X(P2P, "P2P")

// Network zones: X(index name, zone name)
#define VUL_TYPES_ZONES(X) \
    X(Any, u"Any")         \
    X(Trusted, u"Trusted") \
    X(Local, u"Local")     \
    X(Public, u"Public")

namespace vul::types {

#define VUL_TYPES_INDEX(name, text) name,

struct DefaultTask {
    enum Index : size_t { VUL_TYPES_DEFAULT_TASKS(VUL_TYPES_INDEX) Count };
};
struct TaskType {
    enum Index : size_t { VUL_TYPES_TASK_TYPES(VUL_TYPES_INDEX) Count };
};
struct ProductGroup {
    enum Index : size_t { VUL_TYPES_PRODUCT_GROUPS(VUL_TYPES_INDEX) Count };
};
struct StatementType {
    enum Index : size_t { VUL_TYPES_STATEMENT_TYPES(VUL_TYPES_INDEX) Count };
};
struct Zone {
    enum Index : size_t { VUL_TYPES_ZONES(VUL_TYPES_INDEX) Count };
};

#undef VUL_TYPES_INDEX

// DefaultTaskNames[DefaultTask::ScanMyComputer] is u"Scan_My_Computer".
extern const std::array<oxa::types::string16_t, DefaultTask::Count> DefaultTaskNames;
// "Backup", "Rollback" and "Update" are task types as well as task names: separate constants.
extern const std::array<oxa::types::string16_t, TaskType::Count> TaskTypeNames;
extern const std::array<std::string, ProductGroup::Count> ProductGroupNames;
extern const std::array<oxa::types::string8_t, StatementType::Count> StatementTypeNames;
// Fixed identifier that accompanies the statement kinds.
extern const oxa::types::string8_t StatementsIdentifier;
extern const std::array<oxa::types::string16_t, Zone::Count> ZoneNames;

}  // namespace vul::types
