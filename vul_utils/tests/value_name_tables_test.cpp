// The value-name tables: their size, ends and gaps as the product numbers them, their order and
// the registry built from them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "vul_utils/enum_registry.h"
#include "vul_utils/tests/table_views.h"

namespace {

using namespace vul::types;
using vul::types::testing::TableView;
using vul::types::testing::View;

// Holds the value-name tables to a hand-written list of expectations and then checks the registry
// built from them. TableCases pairs a view of each table with its size, its two ends and its
// missing values, and the first four tests walk or count that list. One test pins chosen spellings
// and enumerator values directly. The last two compare EnumRegistry with RegistryTables, which
// lists the registered tables by the same position, so an index into one is valid for the other.
struct Entry {
    int32_t value;
    const char* name;
};

// One expected table. The count, the ends and the gaps are written independently of each other, so
// a wrong row tends to contradict itself.
struct TableCase {
    TableView table;
    // Counts entries and not distinct values: Action has 7 entries for the values 0 to 5, because
    // two of its names share the value 0.
    size_t count;
    Entry first;
    Entry last;
    std::vector<int32_t> gaps;  // values between first and last without an entry
};

// Every value-name table, event types and fields first, then the product enumerations.
const std::vector<TableCase>& TableCases() {
    // The order matters: the entry count below skips the first two rows. For a table without
    // double values the count equals last - first + 1 minus the gaps. EventName gives 150 - 0 + 1
    // = 151, less 19 gaps, which is 132; DeviceClass gives 22 less 2, which is 20.
    static const std::vector<TableCase> cases = {
    {View<EventName>("EventName"), 132, {0, "IntegrityCheckFailed"}, {150, "MIVO4NetworksIntegrationWithoutClientCertificate"}, {7, 44, 45, 46, 50, 53, 54, 55, 56, 57, 58, 61, 62, 63, 87, 92, 128, 129, 132}},
    {View<AdditionalName>("AdditionalName"), 132, {0, "FileName"}, {147, "ParentProcessName"}, {40, 42, 43, 44, 45, 46, 47, 49, 72, 73, 84, 87, 89, 142, 143, 144}},
    {View<YesNo>("YesNo"), 2, {0, "No"}, {1, "Yes"}, {}},
    {View<DangerLevel>("DangerLevel"), 6, {0, "Critical"}, {5, "Error"}, {}},
    {View<Initiator>("Initiator"), 4, {0, "FleetConsole"}, {3, "Scheduler"}, {}},
    {View<Importance>("Importance"), 2, {0, "Normal"}, {1, "Critical"}, {}},
    {View<Role>("Role"), 3, {1, "Admin"}, {3, "Auditor"}, {}},
    {View<DetectCertainty>("DetectCertainty"), 4, {0, "Unknown"}, {3, "Suspicion"}, {}},
    {View<DetectSource>("DetectSource"), 2, {0, "Local"}, {1, "TAV"}, {}},
    {View<DetectType>("DetectType"), 10, {0, "Other"}, {9, "SuspiciousUrl"}, {}},
    {View<DetectionMethod>("DetectionMethod"), 3, {0, "Database"}, {2, "Cloud"}, {}},
    {View<ObjectType>("ObjectType"), 5, {0, "Quarantine"}, {4, "Unknown"}, {}},
    {View<ObjectName>("ObjectName"), 14, {0, "File"}, {13, "URL"}, {}},
    {View<Action>("Action"), 7, {0, "Disinfect"}, {5, "Allow"}, {}},
    {View<ObjectNotDisinfectedReason>("ObjectNotDisinfectedReason"), 20, {0, "None"}, {19, "AlreadyProcessed"}, {}},
    {View<TaskState>("TaskState"), 8, {0, "Starting"}, {7, "Unknown"}, {}},
    {View<TaskNotStartedReason>("TaskNotStartedReason"), 6, {0, "InternalSettingsError"}, {5, "InternalError"}, {}},
    {View<HeuristicLevel>("HeuristicLevel"), 4, {0, "Light"}, {3, "Recommended"}, {}},
    {View<ScanByAccessType>("ScanByAccessType"), 3, {0, "SmartCheck"}, {2, "OpenAndModify"}, {}},
    {View<ScanPriority>("ScanPriority"), 3, {1, "Idle"}, {3, "High"}, {}},
    {View<FilesystemType>("FilesystemType"), 8, {0, "Local"}, {7, "Invalid"}, {}},
    {View<NetworkFileSystem>("NetworkFileSystem"), 4, {0, "Any"}, {3, "Custom"}, {}},
    {View<InterceptorProtectionMode>("InterceptorProtectionMode"), 2, {0, "Block"}, {1, "Notify"}, {}},
    {View<TaskMode>("TaskMode"), 2, {0, "Block"}, {1, "Notify"}, {}},
    {View<FileType>("FileType"), 3, {0, "Unknown"}, {2, "Script"}, {}},
    {View<ContainerScanAction>("ContainerScanAction"), 3, {0, "Skip"}, {2, "StopContainerIfFailed"}, {}},
    {View<ImageAction>("ImageAction"), 2, {0, "Skip"}, {1, "Delete"}, {}},
    {View<DriveScanMode>("DriveScanMode"), 3, {0, "NoScan"}, {2, "DetailedScan"}, {}},
    {View<ApplicationStopReason>("ApplicationStopReason"), 4, {0, "NormalExit"}, {3, "CannotImportPreviousVersionSettings"}, {}},
    {View<SourceType>("SourceType"), 3, {0, "OVServers"}, {2, "Custom"}, {}},
    {View<ApplicationUpdateMode>("ApplicationUpdateMode"), 3, {0, "Disabled"}, {2, "DownloadAndInstall"}, {}},
    {View<UpgradeState>("UpgradeState"), 10, {0, "NotInstalled"}, {9, "UpgradeWithRenaming"}, {}},
    {View<ProductUpdateStatus>("ProductUpdateStatus"), 7, {0, "Unknown"}, {6, "PatchFilesCorrupted"}, {}},
    {View<TraceLevel>("TraceLevel"), 4, {0, "None"}, {3, "MediumDetailed"}, {}},
    {View<RotatePeriod>("RotatePeriod"), 4, {0, "Daily"}, {3, "Never"}, {}},
    {View<RotateMethod>("RotateMethod"), 2, {0, "Erase"}, {1, "Move"}, {}},
    {View<TavUsage>("TavUsage"), 3, {0, "No"}, {2, "Basic"}, {}},
    {View<TavState>("TavState"), 3, {0, "Off"}, {2, "Basic"}, {}},
    {View<TavAcceptance>("TavAcceptance"), 2, {0, "Accepted"}, {1, "Denied"}, {}},
    {View<FileModificationType>("FileModificationType"), 15, {0, "Ignore"}, {14, "Unknown"}, {}},
    {View<FileObjectType>("FileObjectType"), 7, {0, "File"}, {6, "Socket"}, {}},
    {View<FimErrorReason>("FimErrorReason"), 3, {0, "Unknown"}, {2, "Cancelled"}, {}},
    {View<FirewallAction>("FirewallAction"), 2, {0, "Allow"}, {1, "Block"}, {}},
    {View<Direction>("Direction"), 6, {0, "IncomingOutgoing"}, {5, "OutgoingPacket"}, {}},
    {View<Protocol>("Protocol"), 7, {0, "Any"}, {6, "GRE"}, {}},
    {View<InternetProtocol>("InternetProtocol"), 11, {0, "ICMP"}, {10, "ICMPv6"}, {}},
    {View<IpVersion>("IpVersion"), 2, {0, "IPv4"}, {1, "IPv6"}, {}},
    {View<MulticastListMode>("MulticastListMode"), 3, {0, "Multicast"}, {2, "List"}, {}},
    {View<NetworkAttackAction>("NetworkAttackAction"), 4, {0, "IpNotBlocked"}, {3, "IpBlockIsNotRequired"}, {}},
    {View<ActionOnDetect>("ActionOnDetect"), 2, {0, "Notify"}, {1, "Block"}, {}},
    {View<EncryptedConnectionsScanErrorAction>("EncryptedConnectionsScanErrorAction"), 2, {0, "AddToAutoExclusions"}, {1, "Disconnect"}, {}},
    {View<MonitorNetworkPorts>("MonitorNetworkPorts"), 2, {0, "Selected"}, {1, "All"}, {}},
    {View<UntrustedCertificateAction>("UntrustedCertificateAction"), 2, {0, "Allow"}, {1, "Block"}, {}},
    {View<CertificateVerificationPolicy>("CertificateVerificationPolicy"), 2, {0, "LocalCheck"}, {1, "FullCheck"}, {}},
    {View<CertificateStatus>("CertificateStatus"), 22, {0, "TrustIsRevoked"}, {21, "UnknownError"}, {}},
    {View<DeviceAccess>("DeviceAccess"), 3, {0, "Allow"}, {2, "DependsOnBus"}, {}},
    {View<DriveAccess>("DriveAccess"), 4, {0, "Allow"}, {3, "ByRule"}, {}},
    {View<NetworkAdapterAccess>("NetworkAdapterAccess"), 2, {0, "Allow"}, {2, "DependsOnBus"}, {1}},
    {View<BusAccess>("BusAccess"), 2, {0, "Allow"}, {1, "Block"}, {}},
    {View<RulesAction>("RulesAction"), 2, {0, "TestRules"}, {1, "ApplyRules"}, {}},
    {View<DeviceRuleAccess>("DeviceRuleAccess"), 2, {0, "Block"}, {1, "Allow"}, {}},
    {View<DeviceBus>("DeviceBus"), 3, {0, "UnknownBus"}, {2, "Firewire"}, {}},
    {View<DeviceClass>("DeviceClass"), 20, {0, "UnknownDevice"}, {21, "SoundAdapter"}, {8, 12}},
    {View<AppControlMode>("AppControlMode"), 2, {0, "AllowList"}, {1, "DenyList"}, {}},
    {View<AppControlRulesAction>("AppControlRulesAction"), 2, {0, "TestRules"}, {1, "ApplyRules"}, {}},
    {View<AppControlRuleStatus>("AppControlRuleStatus"), 3, {0, "On"}, {2, "Test"}, {}},
    {View<AppRuleAccess>("AppRuleAccess"), 2, {0, "Block"}, {1, "Allow"}, {}},
    {View<MdrStatus>("MdrStatus"), 3, {0, "Inactive"}, {2, "NotCertified"}, {}},
    {View<MdrStatusChangeReason>("MdrStatusChangeReason"), 3, {0, "AccordingToSettings"}, {3, "InvalidCertificate"}, {2}},
    {View<FileInterceptorType>("FileInterceptorType"), 3, {0, "kernel"}, {2, "pluginfs"}, {}},
    {View<MailerType>("MailerType"), 2, {0, "Internal"}, {1, "Sendmail"}, {}},
    {View<LocalGlobalScope>("LocalGlobalScope"), 3, {0, "Local"}, {2, "Both"}, {}},
    {View<PatchInstallState>("PatchInstallState"), 3, {0, "Applicable"}, {2, "InstallFailed"}, {}},
    {View<YesNoDependsOnBases>("YesNoDependsOnBases"), 3, {0, "No"}, {2, "DependsOnBases"}, {}},
    {View<ScanFileTypes>("ScanFileTypes"), 3, {0, "AllInfectable"}, {2, "AllExtension"}, {}},
    };
    return cases;
}

// Scans linearly and makes no use of the ascending order, so this check stays valid even when the
// order test fails.
bool HasValue(const TableView& table, int32_t value) {
    return std::any_of(table.entries, table.entries + table.size,
                       [value](const ValueName& e) { return e.value == value; });
}

TEST(ValueNameTables, SizeEndsAndGapsOfEveryTable) {
    for (const TableCase& c : TableCases()) {
        // Names the table in each failure message, since the assertions below are shared by all
        // rows.
        SCOPED_TRACE(c.table.enumeration);
        const TableView& t = c.table;
        // Stops before the ends are read through indexes. An ASSERT leaves the whole test, so
        // after a wrong size the remaining tables go unchecked until it is corrected.
        ASSERT_EQ(t.size, c.count);
        EXPECT_EQ(t.entries[0].value, c.first.value);
        EXPECT_EQ(t.entries[0].name, c.first.name);
        // Reading the last entry needs a table that is not empty, which the asserted count
        // ensures.
        EXPECT_EQ(t.entries[t.size - 1].value, c.last.value);
        EXPECT_EQ(t.entries[t.size - 1].name, c.last.name);
        // Starts at the first value and not at 0, so a table such as Role, which runs from 1 to 3,
        // needs no gap for 0.
        for (int32_t v = c.first.value; v <= c.last.value; ++v) {
            bool isGap = std::find(c.gaps.begin(), c.gaps.end(), v) != c.gaps.end();
            // Works both ways: a value missing from the table fails unless it is listed as a gap,
            // and a listed gap fails once the table gains that value. For NetworkAdapterAccess, 0
            // and 2 must be present and 1 absent.
            EXPECT_EQ(HasValue(t, v), !isGap) << "value " << v;
        }
    }
}

TEST(ValueNameTables, ProductEnumerationsCount73With340Entries) {
    const auto& cases = TableCases();
    // Two tables for events and their fields plus 73 product enumerations. A new enumeration needs
    // a row above and new totals here.
    ASSERT_EQ(cases.size(), 75u);
    size_t entries = 0;
    // Skips EventName and AdditionalName, the first two rows, whose entries are not part of the
    // 340.
    for (size_t i = 2; i < cases.size(); ++i) {
        entries += cases[i].table.size;
    }
    EXPECT_EQ(entries, 340u);
}

// A strict less-than between neighbours proves order and uniqueness together, so no separate
// search for double values is needed.
TEST(ValueNameTables, ValuesAscendUniqueExceptTheSecondNameOfAction) {
    for (const TableCase& c : TableCases()) {
        SCOPED_TRACE(c.table.enumeration);
        // Starts at 1 because each step looks back at the entry before it.
        for (size_t i = 1; i < c.table.size; ++i) {
            const ValueName& prev = c.table.entries[i - 1];
            const ValueName& cur = c.table.entries[i];
            // Recognises the table by the address of its entries, so the exception cannot cover an
            // entry called Cure in some other table.
            if (c.table.entries == Action::ValueNames && cur.name == "Cure") {
                // The second name must directly follow the first one and carry the same value,
                // here 0. The entry after Cure is then compared with Cure's 0 in the ordinary way.
                EXPECT_EQ(prev.name, "Disinfect");
                EXPECT_EQ(cur.value, prev.value);
                continue;
            }
            EXPECT_LT(prev.value, cur.value) << cur.name;
        }
    }
}

// Lookup by name ignores case, as the round-trip test below shows, so two names that differ only
// in case would be ambiguous within a table. The set is new for each table, because different
// enumerations may share names such as Block.
TEST(ValueNameTables, NamesUniqueIgnoringCaseAndPlainIdentifiers) {
    for (const TableCase& c : TableCases()) {
        SCOPED_TRACE(c.table.enumeration);
        std::set<std::string> folded;
        for (size_t i = 0; i < c.table.size; ++i) {
            std::string name(c.table.entries[i].name);
            ASSERT_FALSE(name.empty());
            // The cast is needed because the character functions are undefined for negative char
            // values. Underscores, spaces and empty names are rejected here.
            EXPECT_TRUE(std::all_of(name.begin(), name.end(),
                                    [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); }))
                << name;
            // Folds in place, and only after the check above has printed the name in its own
            // spelling if it had to.
            std::transform(name.begin(), name.end(), name.begin(),
                           [](char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); });
            // Insertion fails when another entry folds to the same text. The message takes the
            // name from the table again, because the local copy is upper case by now.
            EXPECT_TRUE(folded.insert(name).second) << c.table.entries[i].name;
        }
    }
}

// Case differs between names that look alike, such as MDRBlobLoaded and MdrStatusChanged, or the
// endings OK and Ok. Making them uniform would change the text that ToString gives.
TEST(ValueNameTables, NamesKeepTheProductsSpelling) {
    EXPECT_EQ(ToString(EventName::ODSProgressChanged), "ODSProgressChanged");
    EXPECT_EQ(ToString(EventName::OSRebootRequired), "OSRebootRequired");
    EXPECT_EQ(ToString(EventName::MDRBlobLoaded), "MDRBlobLoaded");
    EXPECT_EQ(ToString(EventName::MdrStatusChanged), "MdrStatusChanged");
    EXPECT_EQ(ToString(EventName::BasesIntegrityCheckOK), "BasesIntegrityCheckOK");
    EXPECT_EQ(ToString(EventName::SystemIntegrityOk), "SystemIntegrityOk");
    EXPECT_EQ(ToString(EventName::MIVO4NetServerCertificateChanged), "MIVO4NetServerCertificateChanged");
    EXPECT_EQ(ToString(EventName::MIVO4NetworksServerCertificateAdded), "MIVO4NetworksServerCertificateAdded");
    EXPECT_EQ(ToString(DeviceBus::Firewire), "Firewire");
    // These names are read by index, which also fixes their order in the table.
    EXPECT_EQ(FileInterceptorType::ValueNames[0].name, "kernel");
    EXPECT_EQ(FileInterceptorType::ValueNames[1].name, "fanotify");
    EXPECT_EQ(FileInterceptorType::ValueNames[2].name, "pluginfs");
    // The enumerators carry the same values as the table entries of the same name.
    EXPECT_EQ(EventName::MIVO4NetworksIntegrationWithoutClientCertificate, 150);
    EXPECT_EQ(AdditionalName::ParentProcessName, 147);
    // Cure is the second name of the value that Disinfect has.
    EXPECT_EQ(Action::Cure, 0);
    EXPECT_EQ(Action::Block, 4);
    // The same word has different numbers in different enumerations: Block is 0 here, 1 in
    // FirewallAction and 4 in Action. A number therefore means nothing without its enumeration.
    EXPECT_EQ(DeviceRuleAccess::Block, 0);
    EXPECT_EQ(FirewallAction::Block, 1);
    EXPECT_EQ(TavUsage::No, 0);
    EXPECT_EQ(TavState::Off, 0);
}

TEST(ValueNameTables, RegistryHoldsEveryTableWholeInTableOrder) {
    const EnumNameRegistry& registry = EnumRegistry();
    const std::vector<TableView>& positions = vul::types::testing::RegistryTables();
    // Both sizes are asserted before the loop indexes the two containers side by side. Six of the
    // 75 tables above are not in the registry.
    ASSERT_EQ(positions.size(), 69u);
    ASSERT_EQ(registry.size(), 69u);
    // The setting-name map stores these positions as plain numbers, so moving an enumeration
    // within the registry changes them for each setting that refers to it.
    EXPECT_EQ(RegistryPositionOf<YesNo>, 0u);
    EXPECT_EQ(RegistryPositionOf<EventName>, 11u);
    EXPECT_EQ(RegistryPositionOf<AdditionalName>, 12u);
    EXPECT_EQ(RegistryPositionOf<TaskMode>, 68u);
    for (size_t p = 0; p < positions.size(); ++p) {
        SCOPED_TRACE(positions[p].enumeration);
        const EnumNames& names = registry[p];
        // Both directions must have as many entries as the table. For Action that means 7 on each
        // side, so the shared value 0 must not cost the left side one of its two names.
        ASSERT_EQ(names.left.size(), positions[p].size);
        ASSERT_EQ(names.right.size(), positions[p].size);
        for (size_t i = 0; i < positions[p].size; ++i) {
            // Compares by index, so the left side has to keep the table's own order. The signed
            // table value is cast because the registry's keys are unsigned.
            EXPECT_EQ(names.left[i].first, static_cast<uint32_t>(positions[p].entries[i].value));
            EXPECT_EQ(names.left[i].second, positions[p].entries[i].name);
        }
    }
}

// Looks up each name as spelled, in upper case and in lower case, and expects the same entry each
// time. It relies on the positions agreeing, which the test before this one establishes.
TEST(ValueNameTables, EveryRegistryEntryRoundTripsItsNamesIgnoringCase) {
    const EnumNameRegistry& registry = EnumRegistry();
    for (size_t p = 0; p < registry.size(); ++p) {
        const TableView& table = vul::types::testing::RegistryTables()[p];
        SCOPED_TRACE(table.enumeration);
        const EnumNames& names = registry[p];
        for (const ValueName& e : table) {
            // Two separate copies, because each is folded in place.
            std::string upper(e.name), lower(e.name);
            std::transform(upper.begin(), upper.end(), upper.begin(),
                           [](char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); });
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](char ch) { return static_cast<char>(std::tolower(static_cast<unsigned char>(ch))); });
            // The list holds copies of the strings, and the reference stays valid for the length
            // of the loop.
            for (const std::string& name : {std::string(e.name), upper, lower}) {
                auto it = names.right.find(name);
                // Ends the test before a failed lookup is dereferenced.
                ASSERT_NE(it, names.right.end()) << name;
                // For Action, "disinfect" and "CURE" both lead to 0, while the line below requires
                // each to find the entry with its own name.
                EXPECT_EQ(it->second, static_cast<uint32_t>(e.value)) << name;
                EXPECT_EQ(it->first, e.name) << name;  // the table's own spelling is kept
            }
        }
    }
}

}  // namespace
