#pragma once

// The setting and event-field names whose values are written by the names of an enumeration, and
// the settings whose values must be unsigned numbers. A name may appear twice in the first list;
// its first pairing is the one that counts (Access is a device-rule access, not an application
// rule access).

// X(setting or field name, enumeration), in the product's order
#define VUL_TYPES_FIELD_ENUM_PAIRS(X) \
    X(UseScanArea, YesNo)                                                       \
    X(ReportPackedObjects, YesNo)                                               \
    X(ScanArchived, YesNo)                                                      \
    X(ScanSfxArchived, YesNo)                                                   \
    X(ScanMailBases, YesNo)                                                     \
    X(ScanPlainMail, YesNo)                                                     \
    X(UseExcludeMasks, YesNo)                                                   \
    X(UseExcludeThreats, YesNo)                                                 \
    X(ReportCleanObjects, YesNo)                                                \
    X(UseAnalyzer, YesNo)                                                       \
    X(ReportUnprocessedObjects, YesNo)                                          \
    X(UseScanCache, YesNo)                                                      \
    X(SkipPlainTextFiles, YesNo)                                                \
    X(DetectOtherObjects, YesNo)                                                \
    X(NamespaceMonitoring, YesNo)                                               \
    X(UseMDR, YesNo)                                                            \
    X(UseProxy, YesNo)                                                          \
    X(UseSyslog, YesNo)                                                         \
    X(UseDocker, YesNo)                                                         \
    X(UsePodman, YesNo)                                                         \
    X(UseCrio, YesNo)                                                           \
    X(UseRunc, YesNo)                                                           \
    X(ScanContainers, YesNo)                                                    \
    X(ScanImages, YesNo)                                                        \
    X(DeepScan, YesNo)                                                          \
    X(EncryptedConnectionsScan, YesNo)                                          \
    X(ManageExclusions, YesNo)                                                  \
    X(Enabled, YesNo)                                                           \
    X(UseOVServersWhenUnavailable, YesNo)                                       \
    X(AutoPatchDownload, YesNo)                                                 \
    X(DumpsEnable, YesNo)                                                       \
    X(SystemDrive, YesNo)                                                       \
    X(OpenFcagentPorts, YesNo)                                                  \
    X(LogAttempts, YesNo)                                                       \
    X(RebuildBaseline, YesNo)                                                   \
    X(TrackDirectoryChanges, YesNo)                                             \
    X(TrackLastAccessTime, YesNo)                                               \
    X(CheckFileHash, YesNo)                                                     \
    X(UseHostBlocker, YesNo)                                                    \
    X(Active, YesNo)                                                            \
    X(UseRule, YesNo)                                                           \
    X(UseTrustedAddresses, YesNo)                                               \
    X(CheckMalicious, YesNo)                                                    \
    X(CheckPhishing, YesNo)                                                     \
    X(UseHeuristicForPhishing, YesNo)                                           \
    X(CheckAdware, YesNo)                                                       \
    X(CheckOther, YesNo)                                                        \
    X(BlockDuringScan, YesNo)                                                   \
    X(BlockAttackingHosts, YesNo)                                               \
    X(UseExcludeIPs, YesNo)                                                     \
    X(ScanBinaries, YesNo)                                                      \
    X(ScanScripts, YesNo)                                                       \
    X(ScanAllExecutable, YesNo)                                                 \
    X(CreateGoldenImage, YesNo)                                                 \
    X(nodisplay_FlcCASTask, YesNo)                                              \
    X(ScanFiles, YesNo)                                                         \
    X(ScanBootSectors, YesNo)                                                   \
    X(ScanComputerMemory, YesNo)                                                \
    X(ScanStartupObjects, YesNo)                                                \
    X(UseExcludes, YesNo)                                                       \
    X(UseIncludes, YesNo)                                                       \
    X(ApplyToDescendants, YesNo)                                                \
    X(UseTrustedProgram, YesNo)                                                 \
    X(UseExcludedForProgram, YesNo)                                             \
    X(UseTrustedPrograms, YesNo)                                                \
    X(UseServerCertificate, YesNo)                                              \
    X(UseClientCertificate, YesNo)                                              \
    X(HeuristicLevel, HeuristicLevel)                                           \
    X(FirstAction, Action)                                                      \
    X(SecondAction, Action)                                                     \
    X(Action, Action)                                                           \
    X(ScanByAccessType, ScanByAccessType)                                       \
    X(ScanPriority, ScanPriority)                                               \
    X(InterceptorProtectionMode, InterceptorProtectionMode)                     \
    X(TraceLevel, TraceLevel)                                                   \
    X(UseTAV, TavUsage)                                                         \
    X(OnAccessContainerScanAction, ContainerScanAction)                         \
    X(ContainerScanAction, ContainerScanAction)                                 \
    X(ImageAction, ImageAction)                                                 \
    X(EncryptedConnectionsScanErrorAction, EncryptedConnectionsScanErrorAction) \
    X(MonitorNetworkPorts, MonitorNetworkPorts)                                 \
    X(UntrustedCertificateAction, UntrustedCertificateAction)                   \
    X(CertificateVerificationPolicy, CertificateVerificationPolicy)             \
    X(SourceType, SourceType)                                                   \
    X(ApplicationUpdateMode, ApplicationUpdateMode)                             \
    X(Verdict, DetectType)                                                      \
    X(DetectType, DetectType)                                                   \
    X(DetectCertainty, DetectCertainty)                                         \
    X(DetectSource, DetectSource)                                               \
    X(TaskState, TaskState)                                                     \
    X(PrevTaskState, TaskState)                                                 \
    X(EventType, EventName)                                                     \
    X(DangerLevel, DangerLevel)                                                 \
    X(ObjectType, ObjectType)                                                   \
    X(RotateMethod, RotateMethod)                                               \
    X(RotatePeriod, RotatePeriod)                                               \
    X(ObjectName, ObjectName)                                                   \
    X(ObjectNotDisinfectedReason, ObjectNotDisinfectedReason)                   \
    X(FilesystemType, FilesystemType)                                           \
    X(ApplicationStopReason, ApplicationStopReason)                             \
    X(TaskNotStartedReason, TaskNotStartedReason)                               \
    X(FileModificationType, FileModificationType)                               \
    X(FileObjectType, FileObjectType)                                           \
    X(NetworkAttackAction, NetworkAttackAction)                                 \
    X(CertificateStatus, CertificateStatus)                                     \
    X(FileType, FileType)                                                       \
    X(DefaultIncomingAction, FirewallAction)                                    \
    X(DefaultIncomingPacketAction, FirewallAction)                              \
    X(FirewallAction, FirewallAction)                                           \
    X(Direction, Direction)                                                     \
    X(Protocol, Protocol)                                                       \
    X(Importance, Importance)                                                   \
    X(ProductUpdateStatus, ProductUpdateStatus)                                 \
    X(FimErrorReason, FimErrorReason)                                           \
    X(UpgradeState, UpgradeState)                                               \
    X(TavStatisticsAcceptance, TavAcceptance)                                   \
    X(TavAcceptance, TavAcceptance)                                             \
    X(Initiator, Initiator)                                                     \
    X(TavState, TavState)                                                       \
    X(DetectionMethod, DetectionMethod)                                         \
    X(InternetProtocol, InternetProtocol)                                       \
    X(HardDrive, DriveAccess)                                                   \
    X(RemovableDrive, DriveAccess)                                              \
    X(FloppyDrive, DriveAccess)                                                 \
    X(OpticalDrive, DriveAccess)                                                \
    X(Printer, DeviceAccess)                                                    \
    X(Modem, DeviceAccess)                                                      \
    X(TapeDrive, DeviceAccess)                                                  \
    X(MultifuncDevice, DeviceAccess)                                            \
    X(SmartCardReader, DeviceAccess)                                            \
    X(PortableDevice, DeviceAccess)                                             \
    X(WiFiAdapter, DeviceAccess)                                                \
    X(BluetoothDevice, DeviceAccess)                                            \
    X(ImagingDevice, DeviceAccess)                                              \
    X(SerialPortDevice, DeviceAccess)                                           \
    X(ParallelPortDevice, DeviceAccess)                                         \
    X(InputDevice, DeviceAccess)                                                \
    X(SoundAdapter, DeviceAccess)                                               \
    X(NetworkAdapter, NetworkAdapterAccess)                                     \
    X(USB, BusAccess)                                                           \
    X(FireWire, BusAccess)                                                      \
    X(DeviceClass, DeviceClass)                                                 \
    X(DeviceBus, DeviceBus)                                                     \
    X(Access, DeviceRuleAccess)                                                 \
    X(RulesAction, RulesAction)                                                 \
    X(ActionOnDetect, ActionOnDetect)                                           \
    X(ScanRemovableDrives, DriveScanMode)                                       \
    X(ScanOpticalDrives, DriveScanMode)                                         \
    X(AppControlMode, AppControlMode)                                           \
    X(AppControlRulesAction, AppControlRulesAction)                             \
    X(AppControlRuleStatus, AppControlRuleStatus)                               \
    X(Access, AppRuleAccess)                                                    \
    X(MdrStatus, MdrStatus)                                                     \
    X(MdrStatusChangeReason, MdrStatusChangeReason)                             \
    X(TaskMode, TaskMode)

// X(setting name)
#define VUL_TYPES_NUMERIC_SETTING_NAMES(X) \
    X(BlockFilesGreaterMaxFileNamePath) \
    X(LimitNumberOfScanFileTasks)       \
    X(MaxEventsNumber)                  \
    X(TraceMaxFileCount)                \
    X(TraceMaxFileSize)                 \
    X(TimeLimit)                        \
    X(SizeLimit)                        \
    X(ConnectionTimeout)                \
    X(DaysToLive)                       \
    X(BackupSizeLimit)                  \
    X(BlockDurationMinutes)             \
    X(BlockTime)
