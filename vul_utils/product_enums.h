/*
 * Defines each enumeration from a single list of name and number pairs, so the two cannot drift
 * apart between places. Every list is a macro that applies the macro it is given, X, to each pair,
 * and VUL_TYPES_DEFINE_ENUM receives the enumeration's name together with its list. Numbers are
 * written out and may have gaps, as in MdrStatusChangeReason, which has 0, 1 and 3, so a number is
 * not a position in the list. Other code passes these values as plain uint32_t and may repeat
 * them, as kAllow in policy_records.cpp repeats DeviceRuleAccess::Allow; renumbering a value has
 * to include such copies.
 */
#pragma once

// The product's enumerations: every setting and event field whose value is one of a fixed set.
// The names are the text form of the values in settings files, change lists, the event text and
// traces; a name means a value only within its own enumeration (Block is 1 in FirewallAction
// but 0 in DeviceRuleAccess).

#include "vul_utils/value_name_table.h"

namespace vul::types {

// ---- General values

// Yes/no values. The product calls this enumeration "bool"; that cannot name a C++ type.
#define VUL_TYPES_LIST_YesNo(X) \
    X(No, 0)                    \
    X(Yes, 1)
// The list is passed by name, without arguments, so that the receiving macro can choose what X
// does. VUL_TYPES_LIST_YesNo(X) expands to X(No, 0) X(Yes, 1) with nothing between the pairs, so X
// must supply any comma or other separator itself. The list has to be defined above the line that
// uses it. When a pair is added at the end of a list, the line before it needs a trailing
// backslash and the new last line must have none, or the following source line becomes part of the
// macro.
VUL_TYPES_DEFINE_ENUM(YesNo, VUL_TYPES_LIST_YesNo)

#define VUL_TYPES_LIST_DangerLevel(X) \
    X(Critical, 0)                    \
    X(High, 1)                        \
    X(Medium, 2)                      \
    X(Low, 3)                         \
    X(Informational, 4)               \
    X(Error, 5)
VUL_TYPES_DEFINE_ENUM(DangerLevel, VUL_TYPES_LIST_DangerLevel)

#define VUL_TYPES_LIST_Initiator(X) \
    X(FleetConsole, 0)              \
    X(User, 1)                      \
    X(Product, 2)                   \
    X(Scheduler, 3)
VUL_TYPES_DEFINE_ENUM(Initiator, VUL_TYPES_LIST_Initiator)

#define VUL_TYPES_LIST_Importance(X) \
    X(Normal, 0)                     \
    X(Critical, 1)
VUL_TYPES_DEFINE_ENUM(Importance, VUL_TYPES_LIST_Importance)

// Starts at 1: 0 has no name.
#define VUL_TYPES_LIST_Role(X) \
    X(Admin, 1)                \
    X(User, 2)                 \
    X(Auditor, 3)
VUL_TYPES_DEFINE_ENUM(Role, VUL_TYPES_LIST_Role)

// ---- Detection and treatment of objects

#define VUL_TYPES_LIST_DetectCertainty(X) \
    X(Unknown, 0)                         \
    X(Sure, 1)                            \
    X(Warning, 2)                         \
    X(Suspicion, 3)
VUL_TYPES_DEFINE_ENUM(DetectCertainty, VUL_TYPES_LIST_DetectCertainty)

#define VUL_TYPES_LIST_DetectSource(X) \
    X(Local, 0)                        \
    X(TAV, 1)
VUL_TYPES_DEFINE_ENUM(DetectSource, VUL_TYPES_LIST_DetectSource)

#define VUL_TYPES_LIST_DetectType(X) \
    X(Other, 0)                      \
    X(Virus, 1)                      \
    X(Trojan, 2)                     \
    X(Malware, 3)                    \
    X(Adware, 4)                     \
    X(Adultware, 5)                  \
    X(SuspiciousPackedFiles, 6)      \
    X(LegacyDetect, 7)               \
    X(Phishing, 8)                   \
    X(SuspiciousUrl, 9)
VUL_TYPES_DEFINE_ENUM(DetectType, VUL_TYPES_LIST_DetectType)

#define VUL_TYPES_LIST_DetectionMethod(X) \
    X(Database, 0)                        \
    X(Heuristic, 1)                       \
    X(Cloud, 2)
VUL_TYPES_DEFINE_ENUM(DetectionMethod, VUL_TYPES_LIST_DetectionMethod)

#define VUL_TYPES_LIST_ObjectType(X) \
    X(Quarantine, 0)                 \
    X(Backup, 1)                     \
    X(UserAdded, 2)                  \
    X(Untreated, 3)                  \
    X(Unknown, 4)
VUL_TYPES_DEFINE_ENUM(ObjectType, VUL_TYPES_LIST_ObjectType)

#define VUL_TYPES_LIST_ObjectName(X) \
    X(File, 0)                       \
    X(LogicalDrive, 1)               \
    X(PhysicalDisk, 2)               \
    X(SystemMemory, 3)               \
    X(MemoryProcess, 4)              \
    X(MemoryModule, 5)               \
    X(MailMsgRef, 6)                 \
    X(MailMsgMime, 7)                \
    X(MailMsgBody, 8)                \
    X(MailMsgAttach, 9)              \
    X(StartUp, 10)                   \
    X(Folder, 11)                    \
    X(Script, 12)                    \
    X(URL, 13)
VUL_TYPES_DEFINE_ENUM(ObjectName, VUL_TYPES_LIST_ObjectName)

// Disinfect and Cure both stand for 0; the name of the value 0 is the first, Disinfect.
#define VUL_TYPES_LIST_Action(X) \
    X(Disinfect, 0)              \
    X(Cure, 0)                   \
    X(Remove, 1)                 \
    X(Recommended, 2)            \
    X(Skip, 3)                   \
    X(Block, 4)                  \
    X(Allow, 5)
VUL_TYPES_DEFINE_ENUM(Action, VUL_TYPES_LIST_Action)

#define VUL_TYPES_LIST_ObjectNotDisinfectedReason(X) \
    X(None, 0)                                       \
    X(NonCurable, 1)                                 \
    X(Locked, 2)                                     \
    X(ReportOnly, 3)                                 \
    X(NoPermissions, 4)                              \
    X(Cancelled, 5)                                  \
    X(WriteProtect, 6)                               \
    X(TaskStopped, 7)                                \
    X(Postponed, 8)                                  \
    X(NonOverwritable, 9)                            \
    X(CopyFailed, 10)                                \
    X(WriteError, 11)                                \
    X(OutOfSpace, 12)                                \
    X(ReadError, 13)                                 \
    X(DeviceNotReady, 14)                            \
    X(ObjectNotFound, 15)                            \
    X(WriteNotSupported, 16)                         \
    X(CannotBackup, 17)                              \
    X(SystemCriticalObject, 18)                      \
    X(AlreadyProcessed, 19)
VUL_TYPES_DEFINE_ENUM(ObjectNotDisinfectedReason, VUL_TYPES_LIST_ObjectNotDisinfectedReason)

// ---- Tasks and scanning

#define VUL_TYPES_LIST_TaskState(X) \
    X(Starting, 0)                  \
    X(Started, 1)                   \
    X(Pausing, 2)                   \
    X(Suspended, 3)                 \
    X(Resuming, 4)                  \
    X(Stopping, 5)                  \
    X(Stopped, 6)                   \
    X(Unknown, 7)
VUL_TYPES_DEFINE_ENUM(TaskState, VUL_TYPES_LIST_TaskState)

#define VUL_TYPES_LIST_TaskNotStartedReason(X) \
    X(InternalSettingsError, 0)                \
    X(InterceptionDriverError, 1)              \
    X(NetworkServicesNotAvailable, 2)          \
    X(SmbNotAvailable, 3)                      \
    X(NfsNotAvailable, 4)                      \
    X(InternalError, 5)
VUL_TYPES_DEFINE_ENUM(TaskNotStartedReason, VUL_TYPES_LIST_TaskNotStartedReason)

#define VUL_TYPES_LIST_HeuristicLevel(X) \
    X(Light, 0)                          \
    X(Medium, 1)                         \
    X(Deep, 2)                           \
    X(Recommended, 3)
VUL_TYPES_DEFINE_ENUM(HeuristicLevel, VUL_TYPES_LIST_HeuristicLevel)

#define VUL_TYPES_LIST_ScanByAccessType(X) \
    X(SmartCheck, 0)                       \
    X(Open, 1)                             \
    X(OpenAndModify, 2)
VUL_TYPES_DEFINE_ENUM(ScanByAccessType, VUL_TYPES_LIST_ScanByAccessType)

// Starts at 1: 0 has no name.
#define VUL_TYPES_LIST_ScanPriority(X) \
    X(Idle, 1)                         \
    X(Normal, 2)                       \
    X(High, 3)
VUL_TYPES_DEFINE_ENUM(ScanPriority, VUL_TYPES_LIST_ScanPriority)

#define VUL_TYPES_LIST_FilesystemType(X) \
    X(Local, 0)                          \
    X(Mounted, 1)                        \
    X(Shared, 2)                         \
    X(AllRemoteMounted, 3)               \
    X(AllShared, 4)                      \
    X(BootSectors, 5)                    \
    X(Memory, 6)                         \
    X(Invalid, 7)
VUL_TYPES_DEFINE_ENUM(FilesystemType, VUL_TYPES_LIST_FilesystemType)

#define VUL_TYPES_LIST_NetworkFileSystem(X) \
    X(Any, 0)                               \
    X(NFS, 1)                               \
    X(SMB, 2)                               \
    X(Custom, 3)
VUL_TYPES_DEFINE_ENUM(NetworkFileSystem, VUL_TYPES_LIST_NetworkFileSystem)

#define VUL_TYPES_LIST_InterceptorProtectionMode(X) \
    X(Block, 0)                                     \
    X(Notify, 1)
VUL_TYPES_DEFINE_ENUM(InterceptorProtectionMode, VUL_TYPES_LIST_InterceptorProtectionMode)

#define VUL_TYPES_LIST_TaskMode(X) \
    X(Block, 0)                    \
    X(Notify, 1)
VUL_TYPES_DEFINE_ENUM(TaskMode, VUL_TYPES_LIST_TaskMode)

#define VUL_TYPES_LIST_FileType(X) \
    X(Unknown, 0)                  \
    X(Executable, 1)               \
    X(Script, 2)
VUL_TYPES_DEFINE_ENUM(FileType, VUL_TYPES_LIST_FileType)

#define VUL_TYPES_LIST_ContainerScanAction(X) \
    X(Skip, 0)                                \
    X(StopContainer, 1)                       \
    X(StopContainerIfFailed, 2)
VUL_TYPES_DEFINE_ENUM(ContainerScanAction, VUL_TYPES_LIST_ContainerScanAction)

#define VUL_TYPES_LIST_ImageAction(X) \
    X(Skip, 0)                        \
    X(Delete, 1)
VUL_TYPES_DEFINE_ENUM(ImageAction, VUL_TYPES_LIST_ImageAction)

#define VUL_TYPES_LIST_DriveScanMode(X) \
    X(NoScan, 0)                        \
    X(QuickScan, 1)                     \
    X(DetailedScan, 2)
VUL_TYPES_DEFINE_ENUM(DriveScanMode, VUL_TYPES_LIST_DriveScanMode)

// ---- Application, update and logs

#define VUL_TYPES_LIST_ApplicationStopReason(X) \
    X(NormalExit, 0)                            \
    X(Crash, 1)                                 \
    X(IntegrityCheckFailed, 2)                  \
    X(CannotImportPreviousVersionSettings, 3)
VUL_TYPES_DEFINE_ENUM(ApplicationStopReason, VUL_TYPES_LIST_ApplicationStopReason)

#define VUL_TYPES_LIST_SourceType(X) \
    X(OVServers, 0)                  \
    X(FCServer, 1)                   \
    X(Custom, 2)
VUL_TYPES_DEFINE_ENUM(SourceType, VUL_TYPES_LIST_SourceType)

#define VUL_TYPES_LIST_ApplicationUpdateMode(X) \
    X(Disabled, 0)                              \
    X(DownloadOnly, 1)                          \
    X(DownloadAndInstall, 2)
VUL_TYPES_DEFINE_ENUM(ApplicationUpdateMode, VUL_TYPES_LIST_ApplicationUpdateMode)

#define VUL_TYPES_LIST_UpgradeState(X) \
    X(NotInstalled, 0)                 \
    X(Installed, 1)                    \
    X(PackageReconfigured, 2)          \
    X(Upgrade, 3)                      \
    X(Start, 4)                        \
    X(UpgradeFailed, 5)                \
    X(StartFailed, 6)                  \
    X(RollingBack, 7)                  \
    X(RolledBack, 8)                   \
    X(UpgradeWithRenaming, 9)
VUL_TYPES_DEFINE_ENUM(UpgradeState, VUL_TYPES_LIST_UpgradeState)

#define VUL_TYPES_LIST_ProductUpdateStatus(X) \
    X(Unknown, 0)                             \
    X(NoUpdatesAvailable, 1)                  \
    X(UpdateDownloaded, 2)                    \
    X(UpdateInstalled, 3)                     \
    X(UpdateFailed, 4)                        \
    X(ModuleUpdateInstalled, 5)               \
    X(PatchFilesCorrupted, 6)
VUL_TYPES_DEFINE_ENUM(ProductUpdateStatus, VUL_TYPES_LIST_ProductUpdateStatus)

#define VUL_TYPES_LIST_TraceLevel(X) \
    X(None, 0)                       \
    X(NotDetailed, 1)                \
    X(Detailed, 2)                   \
    X(MediumDetailed, 3)
VUL_TYPES_DEFINE_ENUM(TraceLevel, VUL_TYPES_LIST_TraceLevel)

#define VUL_TYPES_LIST_RotatePeriod(X) \
    X(Daily, 0)                        \
    X(Weekly, 1)                       \
    X(Monthly, 2)                      \
    X(Never, 3)
VUL_TYPES_DEFINE_ENUM(RotatePeriod, VUL_TYPES_LIST_RotatePeriod)

#define VUL_TYPES_LIST_RotateMethod(X) \
    X(Erase, 0)                        \
    X(Move, 1)
VUL_TYPES_DEFINE_ENUM(RotateMethod, VUL_TYPES_LIST_RotateMethod)

// ---- Cloud reputation network

#define VUL_TYPES_LIST_TavUsage(X) \
    X(No, 0)                       \
    X(Extended, 1)                 \
    X(Basic, 2)
VUL_TYPES_DEFINE_ENUM(TavUsage, VUL_TYPES_LIST_TavUsage)

#define VUL_TYPES_LIST_TavState(X) \
    X(Off, 0)                      \
    X(Extended, 1)                 \
    X(Basic, 2)
VUL_TYPES_DEFINE_ENUM(TavState, VUL_TYPES_LIST_TavState)

#define VUL_TYPES_LIST_TavAcceptance(X) \
    X(Accepted, 0)                      \
    X(Denied, 1)
VUL_TYPES_DEFINE_ENUM(TavAcceptance, VUL_TYPES_LIST_TavAcceptance)

// ---- File integrity monitoring

#define VUL_TYPES_LIST_FileModificationType(X) \
    X(Ignore, 0)                               \
    X(ObjectAccessControlAttributesChanged, 1) \
    X(ObjectAccessed, 2)                       \
    X(ObjectAttributesChanged, 3)              \
    X(ObjectClosedAfterWrite, 4)               \
    X(ObjectClosedWithoutWrite, 5)             \
    X(ObjectContentChanged, 6)                 \
    X(ObjectCreated, 7)                        \
    X(ObjectDeleted, 8)                        \
    X(ObjectMoved, 9)                          \
    X(ObjectMovedFrom, 10)                     \
    X(ObjectMovedTo, 11)                       \
    X(ObjectOpened, 12)                        \
    X(ObjectRenamed, 13)                       \
    X(Unknown, 14)
VUL_TYPES_DEFINE_ENUM(FileModificationType, VUL_TYPES_LIST_FileModificationType)

#define VUL_TYPES_LIST_FileObjectType(X) \
    X(File, 0)                           \
    X(Directory, 1)                      \
    X(CharacterDevice, 2)                \
    X(BlockDevice, 3)                    \
    X(NamedPipe, 4)                      \
    X(SymbolicLink, 5)                   \
    X(Socket, 6)
VUL_TYPES_DEFINE_ENUM(FileObjectType, VUL_TYPES_LIST_FileObjectType)

#define VUL_TYPES_LIST_FimErrorReason(X) \
    X(Unknown, 0)                        \
    X(PathDoesntExist, 1)                \
    X(Cancelled, 2)
VUL_TYPES_DEFINE_ENUM(FimErrorReason, VUL_TYPES_LIST_FimErrorReason)

// ---- Network, firewall and web traffic

#define VUL_TYPES_LIST_FirewallAction(X) \
    X(Allow, 0)                          \
    X(Block, 1)
VUL_TYPES_DEFINE_ENUM(FirewallAction, VUL_TYPES_LIST_FirewallAction)

#define VUL_TYPES_LIST_Direction(X) \
    X(IncomingOutgoing, 0)          \
    X(Incoming, 1)                  \
    X(Outgoing, 2)                  \
    X(IncomingOutgoingPacket, 3)    \
    X(IncomingPacket, 4)            \
    X(OutgoingPacket, 5)
VUL_TYPES_DEFINE_ENUM(Direction, VUL_TYPES_LIST_Direction)

// Positions in this list, not the protocol numbers of the IP header.
#define VUL_TYPES_LIST_Protocol(X) \
    X(Any, 0)                      \
    X(ICMP, 1)                     \
    X(IGMP, 2)                     \
    X(TCP, 3)                      \
    X(UDP, 4)                      \
    X(ICMPv6, 5)                   \
    X(GRE, 6)
VUL_TYPES_DEFINE_ENUM(Protocol, VUL_TYPES_LIST_Protocol)

// Positions in this list, not the protocol numbers of the IP header.
#define VUL_TYPES_LIST_InternetProtocol(X) \
    X(ICMP, 0)                             \
    X(IGMP, 1)                             \
    X(GGP, 2)                              \
    X(TCP, 3)                              \
    X(IGP, 4)                              \
    X(UDP, 5)                              \
    X(GRE, 6)                              \
    X(ESP, 7)                              \
    X(AH, 8)                               \
    X(SwIPe, 9)                            \
    X(ICMPv6, 10)
VUL_TYPES_DEFINE_ENUM(InternetProtocol, VUL_TYPES_LIST_InternetProtocol)

#define VUL_TYPES_LIST_IpVersion(X) \
    X(IPv4, 0)                      \
    X(IPv6, 1)
VUL_TYPES_DEFINE_ENUM(IpVersion, VUL_TYPES_LIST_IpVersion)

#define VUL_TYPES_LIST_MulticastListMode(X) \
    X(Multicast, 0)                         \
    X(Viis, 1)                              \
    X(List, 2)
VUL_TYPES_DEFINE_ENUM(MulticastListMode, VUL_TYPES_LIST_MulticastListMode)

#define VUL_TYPES_LIST_NetworkAttackAction(X) \
    X(IpNotBlocked, 0)                        \
    X(IpBlocked, 1)                           \
    X(IpCannotBeBlocked, 2)                   \
    X(IpBlockIsNotRequired, 3)
VUL_TYPES_DEFINE_ENUM(NetworkAttackAction, VUL_TYPES_LIST_NetworkAttackAction)

#define VUL_TYPES_LIST_ActionOnDetect(X) \
    X(Notify, 0)                         \
    X(Block, 1)
VUL_TYPES_DEFINE_ENUM(ActionOnDetect, VUL_TYPES_LIST_ActionOnDetect)

#define VUL_TYPES_LIST_EncryptedConnectionsScanErrorAction(X) \
    X(AddToAutoExclusions, 0)                                 \
    X(Disconnect, 1)
VUL_TYPES_DEFINE_ENUM(EncryptedConnectionsScanErrorAction, VUL_TYPES_LIST_EncryptedConnectionsScanErrorAction)

#define VUL_TYPES_LIST_MonitorNetworkPorts(X) \
    X(Selected, 0)                            \
    X(All, 1)
VUL_TYPES_DEFINE_ENUM(MonitorNetworkPorts, VUL_TYPES_LIST_MonitorNetworkPorts)

#define VUL_TYPES_LIST_UntrustedCertificateAction(X) \
    X(Allow, 0)                                      \
    X(Block, 1)
VUL_TYPES_DEFINE_ENUM(UntrustedCertificateAction, VUL_TYPES_LIST_UntrustedCertificateAction)

#define VUL_TYPES_LIST_CertificateVerificationPolicy(X) \
    X(LocalCheck, 0)                                    \
    X(FullCheck, 1)
VUL_TYPES_DEFINE_ENUM(CertificateVerificationPolicy, VUL_TYPES_LIST_CertificateVerificationPolicy)

#define VUL_TYPES_LIST_CertificateStatus(X) \
    X(TrustIsRevoked, 0)                    \
    X(UnknownRevocationStatus, 1)           \
    X(RevocationStatusIsOfflineOrStale, 2)  \
    X(IncompleteChain, 3)                   \
    X(InvalidToIssueOthers, 4)              \
    X(UntrustedRoot, 5)                     \
    X(SelfSigned, 6)                        \
    X(InvalidSignature, 7)                  \
    X(ImproperlyTimeNested, 8)              \
    X(HasNotPermittedNameConstraint, 9)     \
    X(NoIssuanceChainPolicy, 10)            \
    X(HasExcludedNameConstraint, 11)        \
    X(InvalidNameConstraints, 12)           \
    X(HasNotSupportedNameConstraint, 13)    \
    X(HasNotDefinedNameConstraint, 14)      \
    X(InvalidExtension, 15)                 \
    X(InvalidPolicyConstraints, 16)         \
    X(InvalidUsage, 17)                     \
    X(InvalidExpirationDate, 18)            \
    X(InvalidName, 19)                      \
    X(WeakAlgorithm, 20)                    \
    X(UnknownError, 21)
VUL_TYPES_DEFINE_ENUM(CertificateStatus, VUL_TYPES_LIST_CertificateStatus)

// ---- Devices

#define VUL_TYPES_LIST_DeviceAccess(X) \
    X(Allow, 0)                        \
    X(Block, 1)                        \
    X(DependsOnBus, 2)
VUL_TYPES_DEFINE_ENUM(DeviceAccess, VUL_TYPES_LIST_DeviceAccess)

#define VUL_TYPES_LIST_DriveAccess(X) \
    X(Allow, 0)                       \
    X(Block, 1)                       \
    X(DependsOnBus, 2)                \
    X(ByRule, 3)
VUL_TYPES_DEFINE_ENUM(DriveAccess, VUL_TYPES_LIST_DriveAccess)

// Has no value 1.
#define VUL_TYPES_LIST_NetworkAdapterAccess(X) \
    X(Allow, 0)                                \
    X(DependsOnBus, 2)
VUL_TYPES_DEFINE_ENUM(NetworkAdapterAccess, VUL_TYPES_LIST_NetworkAdapterAccess)

#define VUL_TYPES_LIST_BusAccess(X) \
    X(Allow, 0)                     \
    X(Block, 1)
VUL_TYPES_DEFINE_ENUM(BusAccess, VUL_TYPES_LIST_BusAccess)

#define VUL_TYPES_LIST_RulesAction(X) \
    X(TestRules, 0)                   \
    X(ApplyRules, 1)
VUL_TYPES_DEFINE_ENUM(RulesAction, VUL_TYPES_LIST_RulesAction)

#define VUL_TYPES_LIST_DeviceRuleAccess(X) \
    X(Block, 0)                            \
    X(Allow, 1)
VUL_TYPES_DEFINE_ENUM(DeviceRuleAccess, VUL_TYPES_LIST_DeviceRuleAccess)

// Firewire with a lower-case w, unlike the FireWire bus setting.
#define VUL_TYPES_LIST_DeviceBus(X) \
    X(UnknownBus, 0)                \
    X(USB, 1)                       \
    X(Firewire, 2)
VUL_TYPES_DEFINE_ENUM(DeviceBus, VUL_TYPES_LIST_DeviceBus)

// 8 and 12 have no name.
#define VUL_TYPES_LIST_DeviceClass(X) \
    X(UnknownDevice, 0)               \
    X(HardDrive, 1)                   \
    X(RemovableDrive, 2)              \
    X(Printer, 3)                     \
    X(FloppyDrive, 4)                 \
    X(OpticalDrive, 5)                \
    X(Modem, 6)                       \
    X(TapeDrive, 7)                   \
    X(MultifuncDevice, 9)             \
    X(SmartCardReader, 10)            \
    X(PortableDevice, 11)             \
    X(WiFiAdapter, 13)                \
    X(NetworkAdapter, 14)             \
    X(BluetoothDevice, 15)            \
    X(ImagingDevice, 16)              \
    X(SerialPort, 17)                 \
    X(ParallelPort, 18)               \
    X(InputDevice, 19)                \
    X(VideoAdapter, 20)               \
    X(SoundAdapter, 21)
VUL_TYPES_DEFINE_ENUM(DeviceClass, VUL_TYPES_LIST_DeviceClass)

// ---- Application control

#define VUL_TYPES_LIST_AppControlMode(X) \
    X(AllowList, 0)                      \
    X(DenyList, 1)
VUL_TYPES_DEFINE_ENUM(AppControlMode, VUL_TYPES_LIST_AppControlMode)

#define VUL_TYPES_LIST_AppControlRulesAction(X) \
    X(TestRules, 0)                             \
    X(ApplyRules, 1)
VUL_TYPES_DEFINE_ENUM(AppControlRulesAction, VUL_TYPES_LIST_AppControlRulesAction)

#define VUL_TYPES_LIST_AppControlRuleStatus(X) \
    X(On, 0)                                   \
    X(Off, 1)                                  \
    X(Test, 2)
VUL_TYPES_DEFINE_ENUM(AppControlRuleStatus, VUL_TYPES_LIST_AppControlRuleStatus)

#define VUL_TYPES_LIST_AppRuleAccess(X) \
    X(Block, 0)                         \
    X(Allow, 1)
VUL_TYPES_DEFINE_ENUM(AppRuleAccess, VUL_TYPES_LIST_AppRuleAccess)

// ---- Managed detection and response

#define VUL_TYPES_LIST_MdrStatus(X) \
    X(Inactive, 0)                  \
    X(Active, 1)                    \
    X(NotCertified, 2)
VUL_TYPES_DEFINE_ENUM(MdrStatus, VUL_TYPES_LIST_MdrStatus)

#define VUL_TYPES_LIST_MdrStatusChangeReason(X) \
    X(AccordingToSettings, 0)                   \
    X(Enforced, 1)                              \
    X(InvalidCertificate, 3)
VUL_TYPES_DEFINE_ENUM(MdrStatusChangeReason, VUL_TYPES_LIST_MdrStatusChangeReason)

// ---- Shared with other product parts; no conversion of this program reads them

// Lower-case names, as the product writes them.
#define VUL_TYPES_LIST_FileInterceptorType(X) \
    X(kernel, 0)                              \
    X(fanotify, 1)                            \
    X(pluginfs, 2)
VUL_TYPES_DEFINE_ENUM(FileInterceptorType, VUL_TYPES_LIST_FileInterceptorType)

#define VUL_TYPES_LIST_MailerType(X) \
    X(Internal, 0)                   \
    X(Sendmail, 1)
VUL_TYPES_DEFINE_ENUM(MailerType, VUL_TYPES_LIST_MailerType)

#define VUL_TYPES_LIST_LocalGlobalScope(X) \
    X(Local, 0)                            \
    X(Global, 1)                           \
    X(Both, 2)
VUL_TYPES_DEFINE_ENUM(LocalGlobalScope, VUL_TYPES_LIST_LocalGlobalScope)

#define VUL_TYPES_LIST_PatchInstallState(X) \
    X(Applicable, 0)                        \
    X(Installed, 1)                         \
    X(InstallFailed, 2)
VUL_TYPES_DEFINE_ENUM(PatchInstallState, VUL_TYPES_LIST_PatchInstallState)

#define VUL_TYPES_LIST_YesNoDependsOnBases(X) \
    X(No, 0)                                  \
    X(Yes, 1)                                 \
    X(DependsOnBases, 2)
VUL_TYPES_DEFINE_ENUM(YesNoDependsOnBases, VUL_TYPES_LIST_YesNoDependsOnBases)

#define VUL_TYPES_LIST_ScanFileTypes(X) \
    X(AllInfectable, 0)                 \
    X(AllObjects, 1)                    \
    X(AllExtension, 2)
VUL_TYPES_DEFINE_ENUM(ScanFileTypes, VUL_TYPES_LIST_ScanFileTypes)

}  // namespace vul::types
