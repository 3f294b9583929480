// The task vocabulary that every page uses: task types and the names of the predefined tasks.
// Task types compare as exact, case-sensitive UTF-16 texts.
#pragma once

namespace vul {
namespace task_types {
// Each constant is a pointer to a literal, so == between one of them and a task's text pointer
// would compare addresses, not letters. tasklist_actions.cpp therefore copies the types into sets
// of strings and looks a task's type up by content.
inline constexpr const char16_t* AntiVarlok = u"AntiVarlok";
inline constexpr const char16_t* AppControl = u"AppControl";
inline constexpr const char16_t* Backup = u"Backup";
inline constexpr const char16_t* BootScan = u"BootScan";
inline constexpr const char16_t* DeviceControl = u"DeviceControl";
inline constexpr const char16_t* Firewall = u"Firewall";
inline constexpr const char16_t* NTP = u"NTP";
inline constexpr const char16_t* InventoryScan = u"InventoryScan";
inline constexpr const char16_t* MemoryScan = u"MemoryScan";
inline constexpr const char16_t* OAFIM = u"OAFIM";
inline constexpr const char16_t* OAS = u"OAS";
inline constexpr const char16_t* ODFIM = u"ODFIM";
// Together with MemoryScan, BootScan and ContainerScan this type counts as on-demand scanning,
// while ODFIM forms the integrity check group. The scan list accepts both groups, so a new scan
// type appears there only once it is added to one of those two sets.
inline constexpr const char16_t* ODS = u"ODS";
inline constexpr const char16_t* RDS = u"RDS";
inline constexpr const char16_t* Rollback = u"Rollback";
inline constexpr const char16_t* Update = u"Update";
inline constexpr const char16_t* WTP = u"WTP";
inline constexpr const char16_t* ContainerScan = u"ContainerScan";
inline constexpr const char16_t* BehaviorDetection = u"BehaviorDetection";
inline constexpr const char16_t* MIVO4NetworksIntegration = u"MIVO4NetworksIntegration";
}  // namespace task_types

namespace task_names {
// Names are a separate vocabulary from types and may be spelled differently: the type is
// AntiVarlok, the name Anti_Varlok. The task list code asks for schedules and policy answers by
// name but sorts tasks into lists by type, so the two must not be swapped.
inline constexpr const char16_t* Anti_Varlok = u"Anti_Varlok";
inline constexpr const char16_t* AVS = u"AVS";
inline constexpr const char16_t* Backup = u"Backup";
inline constexpr const char16_t* Critical_Areas_Scan = u"Critical_Areas_Scan";
inline constexpr const char16_t* Device_Control = u"Device_Control";
inline constexpr const char16_t* Firewall_Management = u"Firewall_Management";
inline constexpr const char16_t* Network_Threat_Protection = u"Network_Threat_Protection";
inline constexpr const char16_t* System_Integrity_Monitoring = u"System_Integrity_Monitoring";
inline constexpr const char16_t* File_Threat_Protection = u"File_Threat_Protection";
inline constexpr const char16_t* Scan_My_Computer = u"Scan_My_Computer";
inline constexpr const char16_t* Removable_Drives_Scan = u"Removable_Drives_Scan";
// StartRollbackTask addresses the task by this text instead of an id, so it has to stay the name
// under which the service knows the task.
inline constexpr const char16_t* Rollback = u"Rollback";
inline constexpr const char16_t* Scan_File = u"Scan_File";
inline constexpr const char16_t* Update = u"Update";
inline constexpr const char16_t* Web_Threat_Protection = u"Web_Threat_Protection";
inline constexpr const char16_t* Behavior_Detection = u"Behavior_Detection";
inline constexpr const char16_t* Container_Scan = u"Container_Scan";
inline constexpr const char16_t* Custom_Container_Scan = u"Custom_Container_Scan";
inline constexpr const char16_t* Application_Control = u"Application_Control";
inline constexpr const char16_t* Inventory_Scan = u"Inventory_Scan";
inline constexpr const char16_t* Mdr_Autostart_Scan = u"Mdr_Autostart_Scan";
inline constexpr const char16_t* MIVO4Networks_Integration = u"MIVO4Networks_Integration";
}  // namespace task_names
}  // namespace vul
