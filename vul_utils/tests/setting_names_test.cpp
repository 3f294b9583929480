// The setting-name map, the numeric setting names and the shared names.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "vul_utils/enum_registry.h"
#include "vul_utils/setting_name_lists.h"
#include "vul_utils/setting_names.h"
#include "vul_utils/shared_names.h"

namespace {

using namespace vul::types;

// Checks that setting names resolve to the right enumeration and that the shared name tables keep
// their order. Pairs expands the field list into a flat vector that keeps repeats, storing for
// each name the registry position of its enumeration. The first test replays that vector against
// FieldEnumMap, and the next two probe FindFieldEnum with fixed names. The last one indexes the
// shared tables by number and by enumerator.
const std::vector<std::pair<std::string, uint32_t>>& Pairs() {
    // Built on the first call and kept, so callers may hold the reference. The helper macro turns
    // each pair into its name as text and a position, and exists only around the expansion.
    static const std::vector<std::pair<std::string, uint32_t>> pairs = {
#define VUL_TEST_PAIR(name, Enum) {#name, RegistryPositionOf<Enum>},
        VUL_TYPES_FIELD_ENUM_PAIRS(VUL_TEST_PAIR)
#undef VUL_TEST_PAIR
    };
    return pairs;
}

// The list has 155 pairs and the map 154 entries, so exactly one pair is dropped as a repeat.
TEST(FieldEnumMap, FirstPairingOfANameWins) {
    ASSERT_EQ(Pairs().size(), 155u);
    ASSERT_EQ(FieldEnumMap.size(), 154u);
    size_t yesNo = 0;
    std::vector<std::string> seen;
    for (const auto& [name, position] : Pairs()) {
        // Counted before the repeat check, so the total covers the whole list and not just the
        // pairs that reached the map.
        if (position == RegistryPositionOf<YesNo>) ++yesNo;
        // A repeated name skips the position check, because the map holds the position of the
        // first pairing. A repeat of any name but Access fails here.
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            EXPECT_EQ(name, "Access");
            continue;
        }
        seen.push_back(name);
        auto it = FindFieldEnum(name);
        // Must be an ASSERT, since the next line dereferences the iterator.
        ASSERT_NE(it, FieldEnumMap.end()) << name;
        EXPECT_EQ(it->second, position) << name;
    }
    EXPECT_EQ(yesNo, 67u);
    EXPECT_EQ(FindFieldEnum("Access")->second, RegistryPositionOf<DeviceRuleAccess>);
}

TEST(FieldEnumMap, NamesAreExact) {
    struct Case {
        const char* name;
        // Signed, so that -1 can stand beside the unsigned registry positions.
        int position;  // -1: not in the map
    };
    // Neighbouring rows differ in one detail: UseTAV is found and UseTav is not. A key also need
    // not equal its enumeration's name, as Verdict and DetectType share one position.
    const std::vector<Case> cases = {
        {"UseTAV", static_cast<int>(RegistryPositionOf<TavUsage>)},
        {"UseTav", -1},
        {"nodisplay_FlcCASTask", static_cast<int>(RegistryPositionOf<YesNo>)},
        {"Nodisplay_FlcCASTask", -1},
        {"Verdict", static_cast<int>(RegistryPositionOf<DetectType>)},
        {"DetectType", static_cast<int>(RegistryPositionOf<DetectType>)},
        {"FirstAction", static_cast<int>(RegistryPositionOf<Action>)},
        {"SecondAction", static_cast<int>(RegistryPositionOf<Action>)},
        {"Action", static_cast<int>(RegistryPositionOf<Action>)},
        {"SerialPortDevice", static_cast<int>(RegistryPositionOf<DeviceAccess>)},
        {"SerialPort", -1},
        {"FireWire", static_cast<int>(RegistryPositionOf<BusAccess>)},
        {"Firewire", -1},
        {"DeviceBus", static_cast<int>(RegistryPositionOf<DeviceBus>)},
        {"VideoAdapter", -1},
        {"EventType", static_cast<int>(RegistryPositionOf<EventName>)},
        {"TraceLevel", static_cast<int>(RegistryPositionOf<TraceLevel>)},
        {"tracelevel", -1},
        {"TimeLimit", -1},
        {"BlockDurationMinutes", -1},
        {"Role", -1},
        {"Path", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        auto it = FindFieldEnum(c.name);
        if (c.position < 0) {
            EXPECT_EQ(it, FieldEnumMap.end()) << c.name;
        } else {
            ASSERT_NE(it, FieldEnumMap.end()) << c.name;
            EXPECT_EQ(it->second, static_cast<uint32_t>(c.position)) << c.name;
        }
    }
}

TEST(NumericSettingNames, TwelveNamesNoneOfThemEnumerated) {
    const std::vector<std::string> expected = {
        "BlockFilesGreaterMaxFileNamePath", "LimitNumberOfScanFileTasks", "MaxEventsNumber",
        "TraceMaxFileCount", "TraceMaxFileSize", "TimeLimit", "SizeLimit", "ConnectionTimeout",
        "DaysToLive", "BackupSizeLimit", "BlockDurationMinutes", "BlockTime"};
    // The twelve expected names are distinct, so equal sizes together with one hit per name leave
    // no room for an unlisted name.
    EXPECT_EQ(NumericSettingNames.size(), expected.size());
    for (const std::string& name : expected) {
        EXPECT_EQ(NumericSettingNames.count(name), 1u) << name;
        EXPECT_EQ(FindFieldEnum(name), FieldEnumMap.end()) << name;
    }
}

// Copies by pointer and length, giving a type that compares directly with u"" literals.
std::u16string Text(const oxa::types::string16_t& s) {
    return std::u16string(s.data(), s.size());
}

TEST(SharedNames, TasksTypesGroupsAndZones) {
    // The size is asserted first because the fixed index 21 below must exist.
    ASSERT_EQ(DefaultTaskNames.size(), 22u);
    EXPECT_EQ(Text(DefaultTaskNames[0]), u"Anti_Varlok");
    // Indexing by enumerator ties the enumerator's value to the table's order; a name inserted in
    // the middle of the table without a matching enumerator shifts the later ones and fails here.
    EXPECT_EQ(Text(DefaultTaskNames[DefaultTask::ScanMyComputer]), u"Scan_My_Computer");
    EXPECT_EQ(Text(DefaultTaskNames[DefaultTask::FileThreatProtection]), u"File_Threat_Protection");
    EXPECT_EQ(Text(DefaultTaskNames[DefaultTask::Update]), u"Update");
    EXPECT_EQ(Text(DefaultTaskNames[DefaultTask::Rollback]), u"Rollback");
    EXPECT_EQ(Text(DefaultTaskNames[21]), u"MIVO4Networks_Integration");

    ASSERT_EQ(TaskTypeNames.size(), 20u);
    EXPECT_EQ(Text(TaskTypeNames[0]), u"AntiVarlok");
    EXPECT_EQ(Text(TaskTypeNames[TaskType::NTP]), u"NTP");
    EXPECT_EQ(Text(TaskTypeNames[TaskType::ODS]), u"ODS");
    EXPECT_EQ(Text(TaskTypeNames[19]), u"MIVO4NetworksIntegration");

    EXPECT_EQ(ProductGroupNames, (std::array<std::string, 4>{"mivoadmin", "mivouser", "mivoaudit", "nomivo"}));
    EXPECT_EQ(ProductGroupNames[ProductGroup::NoRole], "nomivo");

    ASSERT_EQ(StatementTypeNames.size(), 4u);
    EXPECT_STREQ(StatementTypeNames[StatementType::TAVStatistics].c_str(), "TAVStatistics");
    EXPECT_EQ(StatementsIdentifier.size(), 36u);

    ASSERT_EQ(ZoneNames.size(), 4u);
    EXPECT_EQ(Text(ZoneNames[Zone::Public]), u"Public");
}

}  // namespace
