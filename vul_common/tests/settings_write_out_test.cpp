// Writing settings as INI text with filters, and change lists made from whole structures.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oxa/text.h"
#include "vul_common/settings_tools.h"
#include "vul_common/settings_update.h"
#include "vul_common/settings_wrappers.h"
#include "vul_common/settings_write_out.h"
#include "vul_common/tests/settings_test_support.h"

namespace {

using settings_test::ScanSettings;
using settings_test::SettingsEnvironment;

// Checks how a settings structure is written as INI text, whole or narrowed by name filters, and
// how the same structure becomes a change list. Write holds the sample settings, runs
// WriteSettings into a string stream and returns the text for exact comparison. The change list
// tests go the other way round as well, feeding the list to UpdateSettings to see that the values
// survive. Failures are checked at two levels: WriteSettings throws, while the typed wrapper
// ChangeListFromSettings returns a code and traces the reason. In both cases no partial output may
// remain.
class WriteSettingsTest : public ::testing::Test {
protected:
    WriteSettingsTest() : m_scan(settings_test::SampleScan()) {}

    std::string Write(const std::vector<std::string>& filters) {
        std::ostringstream out;
        vul::tools::WriteSettings(m_env.locator.get(), m_env.Hold(m_scan, settings_test::ScanDescriptor()), filters,
                                  out);
        return out.str();
    }

    SettingsEnvironment m_env;
    ScanSettings m_scan;
};

TEST_F(WriteSettingsTest, WithoutFiltersWritesTheWholeStructure) {
    const std::string text = Write({});
    std::ostringstream whole;
    // The expected text is built from the lower-level calls. The tree returned by Serialize is a
    // temporary that lives until the end of this statement, so its raw pointer stays valid during
    // the write.
    vul::tools::WriteIniNode(
        vul::tools::Serialize(m_env.locator.get(), m_env.Hold(m_scan, settings_test::ScanDescriptor())).get(), "",
        whole);
    EXPECT_EQ(text, whole.str());
    EXPECT_NE(text.find("[Rules.item_0001]\nPath=/var\nMode=2\n"), std::string::npos);
}

TEST_F(WriteSettingsTest, FiltersSelectValuesAndNodesFlat) {
    // A repeated filter writes its value once. A filter on a value in Scope drops the prefix,
    // giving "Depth=2", but a mask keeps its full name. A filter on Scope writes a section with
    // its header, while one on a rule element writes just the fields. Plain values come before
    // sections, so {"Scope", "Scope.Depth"} starts with "Depth=2" and then repeats it inside
    // [Scope].
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"Level", "Level"}, "Level=9\n"},
        {{"Scope.Depth"}, "Depth=2\n"},
        {{"Scope"}, "[Scope]\nPath=/home\nDepth=2\n"},
        {{"Masks.item_0001"}, "Masks.item_0001=*.tmp\n"},
        {{"Masks.item_0000", "Masks.item_0001"}, "Masks.item_0000=*.log\nMasks.item_0001=*.tmp\n"},
        {{"Rules.item_0001"}, "Path=/var\nMode=2\n"},
        {{"Scope", "Scope.Depth"}, "Depth=2\n[Scope]\nPath=/home\nDepth=2\n"},
        {{"TraceLevel", "Name"}, "TraceLevel=MediumDetailed\nName=Full scan\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Write(c.first), c.second) << c.first[0];
}

TEST_F(WriteSettingsTest, UnusedFiltersAreNamedAndNothingIsWritten) {
    std::ostringstream out;
    try {
        vul::tools::WriteSettings(m_env.locator.get(), m_env.Hold(m_scan, settings_test::ScanDescriptor()),
                                  {"Scope.Depth", "NoSuchName", "Scope.nodisplay_X"}, out);
        FAIL() << "no exception";
    } catch (const vul::tools::WriteSettingsUnusedFiltersException& unused) {
        // All unmatched filters are collected before the throw, in the order given.
        // "Scope.nodisplay_X" is listed although Scope exists, because the full name has to match.
        EXPECT_EQ(vul::tools::JoinQuotedNames(unused), "'NoSuchName', 'Scope.nodisplay_X'");
    }
    // "Scope.Depth" did match, yet its value is not written either: one unused filter stops the
    // whole output.
    EXPECT_EQ(out.str(), "");
}

TEST_F(WriteSettingsTest, FilteredWriteNeedsTheStorageFactory) {
    m_env.locator->Unregister(oxa::iidStorageFactory);
    // Here the failure arrives as an exception, because WriteSettings has no result code to
    // return.
    EXPECT_THROW(Write({"Level"}), oxa::CheckResultFailedException);
}

TEST_F(WriteSettingsTest, AChangeListMadeFromAStructureRebuildsIt) {
    vul::settings::SettingsChangeList list;
    // A leftover entry from earlier use. The count of 15 and the first name below show that
    // MakeChangeList replaces the contents and does not append to them.
    list.entries.push_back({oxa::types::string8_t("dropped"), oxa::types::string8_t("1")});
    vul::tools::MakeChangeList(m_env.locator.get(), m_env.Hold(m_scan, settings_test::ScanDescriptor()), list);
    EXPECT_TRUE(list.fromSettingsText);
    EXPECT_EQ(list.serid, ScanSettings::serid);
    // Seven values at the root, two in Scope, two in each of the two rules and two masks: 7 + 2 +
    // 4 + 2 = 15.
    ASSERT_EQ(list.entries.size(), 15u);
    EXPECT_EQ(list.entries[0].first.std_string(), "TraceLevel");
    EXPECT_EQ(list.entries[0].second.std_string(), "MediumDetailed");

    // Applied to a default structure, the list gives back the settings (hidden values are not
    // part of the text).
    const ScanSettings defaults;
    oxa::any_struct_t result;
    vul::ValidationMessages messages;
    ASSERT_EQ(vul::tools::UpdateSettings(m_env.locator.get(), m_env.Hold(defaults, settings_test::ScanDescriptor()),
                                         list, result, messages),
              0);
    const ScanSettings& r = oxa::utils::AnyptrCast<ScanSettings>(result);
    EXPECT_EQ(r.base.traceLevel, m_scan.base.traceLevel);
    EXPECT_EQ(r.enabled, m_scan.enabled);
    EXPECT_EQ(r.level, m_scan.level);
    EXPECT_EQ(r.small, m_scan.small);
    EXPECT_EQ(r.tiny, m_scan.tiny);
    EXPECT_DOUBLE_EQ(r.ratio, m_scan.ratio);
    EXPECT_EQ(r.name, m_scan.name);
    // The sample has "internal" here. Since the list cannot carry it, the result keeps the empty
    // text of the default structure, so a round trip loses hidden values.
    EXPECT_TRUE(r.hidden.empty());
    EXPECT_EQ(r.scope.path, m_scan.scope.path);
    EXPECT_EQ(r.scope.depth, m_scan.scope.depth);
    ASSERT_EQ(r.rules.size(), 2u);
    EXPECT_EQ(r.rules[0].path, m_scan.rules[0].path);
    EXPECT_EQ(r.rules[1].mode, m_scan.rules[1].mode);
    EXPECT_EQ(r.masks, m_scan.masks);
}

TEST_F(WriteSettingsTest, TypedChangeListFromSettings) {
    vul::settings::SettingsChangeList list;
    EXPECT_EQ(vul::tools::ChangeListFromSettings(m_env.locator.get(), m_scan, list), 0);
    EXPECT_EQ(list.entries.size(), 15u);

    // Taking the allocator away makes the conversion fail inside. The wrapper must turn that into
    // a result code and a trace, with no exception reaching the caller and no entries left in the
    // list.
    m_env.locator->Unregister(oxa::iidAllocator);
    vul::settings::SettingsChangeList failed;
    EXPECT_EQ(vul::tools::ChangeListFromSettings(m_env.locator.get(), m_scan, failed), oxa::errUnspecified);
    EXPECT_TRUE(failed.entries.empty());
    EXPECT_TRUE(m_env.Traced("ChangeListFromSettings: "));
}

TEST_F(WriteSettingsTest, AValueWithALineBreakIsRefusedAndNothingIsWritten) {
    // Written out, the rest of the value would read back as settings of its own.
    const std::u16string injected = u"s3cr3t\n[Injected]\nLevel=1";
    struct Case {
        const char* setting;
        void (*plant)(ScanSettings&, const std::u16string&);
    };
    // The cases place the text at the root, in a nested structure, in a plain array and in an
    // array of structures, so the check has to reach each kind of node and report its full dotted
    // name.
    const std::vector<Case> cases = {
        {"Name", [](ScanSettings& s, const std::u16string& v) { s.name = oxa::types::string16_t(v.c_str()); }},
        {"Scope.Path",
         [](ScanSettings& s, const std::u16string& v) { s.scope.path = oxa::types::string16_t(v.c_str()); }},
        {"Masks.item_0001",
         [](ScanSettings& s, const std::u16string& v) { s.masks[1] = oxa::types::string16_t(v.c_str()); }},
        {"Rules.item_0000.Path",
         [](ScanSettings& s, const std::u16string& v) { s.rules[0].path = oxa::types::string16_t(v.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        ScanSettings scan = settings_test::SampleScan();
        c.plant(scan, injected);
        std::ostringstream out;
        try {
            vul::tools::WriteSettings(m_env.locator.get(), m_env.Hold(scan, settings_test::ScanDescriptor()), {}, out);
            // A non-fatal failure, so the remaining cases still run after one of them is wrongly
            // written.
            ADD_FAILURE() << "written: " << out.str();
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(std::string("setting ") + c.setting + " holds a line break"), std::string::npos)
                << what;
            EXPECT_EQ(what.find("s3cr3t"), std::string::npos) << "the value itself is not named";
        }
        // Valid settings such as Level are not written either, so a reader never finds a cut-off
        // file that looks complete.
        EXPECT_EQ(out.str(), "");

        vul::settings::SettingsChangeList list;
        // The same value passed through the typed wrapper gives a code where WriteSettings throws,
        // and the new list stays empty.
        EXPECT_EQ(vul::tools::ChangeListFromSettings(m_env.locator.get(), scan, list), oxa::errUnspecified);
        EXPECT_TRUE(list.entries.empty());
    }
    EXPECT_TRUE(m_env.Traced("ChangeListFromSettings: the value of the setting Name holds a line break"));
}

}  // namespace
