/*
 * Lists the registered enumerations once, as an X-macro that each user expands with a macro of its
 * own, so the positions, the registry's contents and the ToString overloads come from the same
 * rows. This header expands it into RegistryPosition; enum_registry.cpp expands it to fill the
 * registry and to define ToString. A position is an index into the registry and is also stored by
 * the setting-name map, so renumbering a row without changing that map would make settings use
 * another enumeration's names. The last column is pasted into a macro name there and must be a
 * literal 0 or 1.
 */
#pragma once

// Which enumerations the name registry holds, at which fixed position, and which of them have
// a value-to-name overload of their own. The setting-name map stores these positions.

#include <cstdint>

#include "vul_utils/event_names.h"
#include "vul_utils/product_enums.h"

// X(position, enumeration, has its own ToString overload)
#define VUL_TYPES_REGISTRY(X) \
    X(0, YesNo, 1)                                \
    X(1, Action, 1)                               \
    X(2, HeuristicLevel, 1)                       \
    X(3, DetectType, 1)                           \
    X(4, DetectCertainty, 1)                      \
    X(5, DetectSource, 1)                         \
    X(6, TaskState, 1)                            \
    X(7, ObjectType, 1)                           \
    X(8, DangerLevel, 1)                          \
    X(9, MulticastListMode, 0)                    \
    X(10, ScanByAccessType, 1)                    \
    X(11, EventName, 1)                           \
    X(12, AdditionalName, 1)                      \
    X(13, TraceLevel, 1)                          \
    X(14, RotateMethod, 0)                        \
    X(15, RotatePeriod, 0)                        \
    X(16, ObjectName, 1)                          \
    X(17, ObjectNotDisinfectedReason, 1)          \
    X(18, FilesystemType, 1)                      \
    X(19, NetworkFileSystem, 1)                   \
    X(20, ApplicationStopReason, 1)               \
    X(21, TaskNotStartedReason, 1)                \
    X(22, SourceType, 1)                          \
    X(23, FileModificationType, 1)                \
    X(24, IpVersion, 1)                           \
    X(25, FirewallAction, 1)                      \
    X(26, Direction, 1)                           \
    X(27, Protocol, 1)                            \
    X(28, FileObjectType, 1)                      \
    X(29, Importance, 1)                          \
    X(30, ProductUpdateStatus, 1)                 \
    X(31, FimErrorReason, 1)                      \
    X(32, UpgradeState, 1)                        \
    X(33, ApplicationUpdateMode, 1)               \
    X(34, TavUsage, 1)                            \
    X(35, TavAcceptance, 1)                       \
    X(36, Initiator, 1)                           \
    X(37, TavState, 1)                            \
    X(38, DeviceAccess, 1)                        \
    X(39, RulesAction, 1)                         \
    X(40, DriveAccess, 1)                         \
    X(41, NetworkAdapterAccess, 1)                \
    X(42, BusAccess, 1)                           \
    X(43, DeviceRuleAccess, 1)                    \
    X(44, ActionOnDetect, 1)                      \
    X(45, MonitorNetworkPorts, 1)                 \
    X(46, EncryptedConnectionsScanErrorAction, 1) \
    X(47, DeviceClass, 1)                         \
    X(48, DeviceBus, 1)                           \
    X(49, DriveScanMode, 1)                       \
    X(50, Role, 1)                                \
    X(51, ScanPriority, 1)                        \
    X(52, DetectionMethod, 1)                     \
    X(53, NetworkAttackAction, 1)                 \
    X(54, InterceptorProtectionMode, 1)           \
    X(55, ContainerScanAction, 1)                 \
    X(56, ImageAction, 1)                         \
    X(57, UntrustedCertificateAction, 0)          \
    X(58, CertificateStatus, 1)                   \
    X(59, InternetProtocol, 1)                    \
    X(60, CertificateVerificationPolicy, 0)       \
    X(61, FileType, 1)                            \
    X(62, AppControlMode, 1)                      \
    X(63, AppControlRulesAction, 1)               \
    X(64, AppControlRuleStatus, 1)                \
    X(65, AppRuleAccess, 1)                       \
    X(66, MdrStatus, 1)                           \
    X(67, MdrStatusChangeReason, 1)               \
    X(68, TaskMode, 1)

namespace vul::types {

// Position of an enumeration in the name registry.
template <typename Enum>
struct RegistryPosition;

// Specialises on the enumeration's outer type, not on its nested Type. For example, the row X(1,
// Action, 1) makes RegistryPosition<Action>::value 1. The primary template has no definition, so
// asking for the position of an enumeration without a row fails to compile.
#define VUL_TYPES_REGISTRY_POSITION(position, Enum, hasToString) \
    template <>                                                 \
    struct RegistryPosition<Enum> {                             \
        static constexpr uint32_t value = position;             \
    };
// Listing an enumeration twice is a compile error, because its specialisation would be defined
// twice. Giving one position to two enumerations is not caught here, and both tables would then be
// filled into the same registry entry.
VUL_TYPES_REGISTRY(VUL_TYPES_REGISTRY_POSITION)
#undef VUL_TYPES_REGISTRY_POSITION

template <typename Enum>
constexpr uint32_t RegistryPositionOf = RegistryPosition<Enum>::value;

// One more than the last position, 68. The number is written by hand, so a row added at position
// 69 needs 70 here; positions must stay below it.
constexpr uint32_t RegistrySize = 69;

}  // namespace vul::types
