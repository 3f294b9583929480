// Applying change lists to settings structures: names, types, arrays, validation messages, the
// merge of trees, and the typed wrappers.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "oxa/text.h"
#include "vul_common/settings_storage.h"
#include "vul_common/settings_update.h"
#include "vul_common/settings_wrappers.h"
#include "vul_common/tests/settings_test_support.h"

namespace {

using settings_test::Rule;
using settings_test::ScanSettings;
using settings_test::SettingsEnvironment;
using vul::settings::SettingsChangeList;

using settings_test::Entries;

// Checks that lists of dotted names and text values turn one settings structure into another, and
// what is reported when they cannot. Most tests build a list with ListOf, pass it through Apply to
// UpdateSettings together with the sample settings, then look at the return code, the result
// structure, the messages and the traces kept by the environment. ListOf keeps the entries in the
// given order and keeps repeated names, which matters because a later entry overrides an earlier
// one. The remaining tests call the helpers directly: element naming, id formatting, tree merging
// and the typed wrapper.
SettingsChangeList ListOf(const Entries& entries, std::uint32_t serid = ScanSettings::serid,
                          bool fromText = false) {
    SettingsChangeList list;
    list.serid = serid;
    list.fromSettingsText = fromText;
    for (const auto& entry : entries)
        list.entries.push_back({oxa::types::string8_t(entry.first), oxa::types::string8_t(entry.second)});
    return list;
}

std::vector<std::string> TextsOf(const vul::ValidationMessage& message) {
    std::vector<std::string> texts;
    for (const vul::TrMessage& argument : message.arguments)
        texts.push_back(argument.text ? argument.text->std_string() : "<none>");
    return texts;
}

std::string U8(const oxa::types::string16_t& text) { return oxa::text::Utf16ToUtf8(text); }

// Each test gets a fresh fixture, so a service that one test unregisters from m_env is there again
// for the next one.
class UpdateSettingsTest : public ::testing::Test {
protected:
    UpdateSettingsTest() : m_current(settings_test::SampleScan()) {}

    // Applies the list to the sample settings; the result starts as a marker structure.
    result_t Apply(const SettingsChangeList& list) {
        // Loops call Apply repeatedly on one fixture. Clearing the messages here makes the counts
        // checked afterwards belong to the last call only.
        m_messages = vul::ValidationMessages();
        ScanSettings marker;
        // The sample has level 9 and no list here sets -99, so finding -99 afterwards means
        // UpdateSettings left the result alone. A successful call replaces the whole marker
        // structure.
        marker.level = -99;
        m_result = m_env.Hold(marker, settings_test::ScanDescriptor());
        return vul::tools::UpdateSettings(m_env.locator.get(), m_env.Hold(m_current, settings_test::ScanDescriptor()),
                                          list, m_result, m_messages);
    }
    // The reference points into the structure m_result holds at that moment, so fetch it again
    // after another Apply instead of keeping it.
    const ScanSettings& Result() const { return oxa::utils::AnyptrCast<ScanSettings>(m_result); }
    bool ResultUnchanged() const { return Result().level == -99; }

    // Declared before m_result, so it is destroyed after it: the held structure is released while
    // the environment still exists.
    SettingsEnvironment m_env;
    ScanSettings m_current;
    oxa::any_struct_t m_result;
    vul::ValidationMessages m_messages;
};

// An empty list still has to produce a result: the checks compare it with the sample values, and
// level 9 instead of -99 shows that the marker was replaced.
TEST_F(UpdateSettingsTest, AnEmptyListGivesAnEqualNewStructure) {
    ASSERT_EQ(Apply(ListOf({})), 0);
    const ScanSettings& r = Result();
    EXPECT_EQ(r.base.traceLevel, 3u);
    EXPECT_FALSE(r.enabled);
    EXPECT_EQ(r.level, 9);
    EXPECT_EQ(r.small, -4);
    EXPECT_EQ(U8(r.name), "Full scan");
    EXPECT_EQ(r.hidden.std_string(), "internal");
    EXPECT_EQ(U8(r.scope.path), "/home");
    ASSERT_EQ(r.rules.size(), 2u);
    EXPECT_EQ(U8(r.rules[1].path), "/var");
    EXPECT_EQ(r.rules[1].mode, 2u);
    ASSERT_EQ(r.masks.size(), 2u);
    EXPECT_TRUE(m_messages.empty());
}

// The sample starts with the path "/home", two rules and two masks. With the settings text flag
// set, everything below the root that the list does not name is dropped, whereas a plain list
// would leave it as it was.
TEST_F(UpdateSettingsTest, AListFromASettingsTextReplacesTheStructuredPart) {
    ASSERT_EQ(Apply(ListOf({{"Scope.Depth", "8"}}, ScanSettings::serid, true)), 0);
    const ScanSettings& r = Result();
    EXPECT_EQ(r.level, 9);          // root values stay
    EXPECT_EQ(r.scope.depth, 8);    // what the list names
    EXPECT_TRUE(r.scope.path.empty());  // the rest of the structure as the serializer builds it
    EXPECT_TRUE(r.rules.empty());
    EXPECT_TRUE(r.masks.empty());
}

TEST_F(UpdateSettingsTest, AppliesValuesByNameAndEnumerationNames) {
    // Level is given twice on purpose, and the entries mix numbers, an enumeration name, a boolean
    // word, quotes inside a text, a nested name and an exponent.
    ASSERT_EQ(Apply(ListOf({{"Level", "1"},
                            {"Level", "12"},
                            {"TraceLevel", "Detailed"},
                            {"Enabled", "Yes"},
                            {"Name", "Quick \"scan\""},
                            {"Scope.Depth", "8"},
                            {"Ratio", "1e5"}})),
              0);
    const ScanSettings& r = Result();
    EXPECT_EQ(r.level, 12);  // the later entry of a name wins
    // The sample has 3 here, so 2 can only come from the name "Detailed" being looked up in the
    // enumeration.
    EXPECT_EQ(r.base.traceLevel, 2u);
    EXPECT_TRUE(r.enabled);
    EXPECT_EQ(U8(r.name), "Quick \"scan\"");
    EXPECT_EQ(r.scope.depth, 8);
    // Only Scope.Depth was listed. In a plain list, naming one field of a nested structure leaves
    // its siblings alone.
    EXPECT_EQ(U8(r.scope.path), "/home");
    EXPECT_DOUBLE_EQ(r.ratio, 1e5);
}

TEST_F(UpdateSettingsTest, ArrayElementsAreReplacedOrAppended) {
    // The sample has elements 0 and 1 in both arrays. A number that exists selects that element;
    // one that does not, such as 3 or 7, adds an element at the end, so the gap is not filled and
    // both land at index 2.
    ASSERT_EQ(Apply(ListOf({{"Rules.item_0001.Path", "/srv"},
                            {"Rules.item_0003.Path", "/opt"},
                            {"Masks.item_0007", "*.bak"},
                            {"Masks.item_0000", "*.old"}})),
              0);
    const ScanSettings& r = Result();
    ASSERT_EQ(r.rules.size(), 3u);
    EXPECT_EQ(U8(r.rules[1].path), "/srv");
    EXPECT_EQ(r.rules[1].mode, 2u);  // the element's other fields stay
    EXPECT_EQ(U8(r.rules[2].path), "/opt");
    // An appended rule starts from a new element, so a field the list does not name is 0 and is
    // not copied from a neighbour.
    EXPECT_EQ(r.rules[2].mode, 0u);
    ASSERT_EQ(r.masks.size(), 3u);
    EXPECT_EQ(U8(r.masks[0]), "*.old");
    EXPECT_EQ(U8(r.masks[2]), "*.bak");
}

TEST_F(UpdateSettingsTest, BadNamesFailWithTheComponentAsText) {
    // Each pair is the full name and the one component expected in the message. "Rules.Path"
    // reports "Path" because Rules itself resolves and the step below it fails; "Level.Sub" fails
    // for trying to go below a plain value, and "Rules" for naming an array where a value is
    // needed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"item_0001", "item_0001"},       {"Rules", "Rules"},         {"Rules.Path", "Path"},
        {"Unknown", "Unknown"},           {"unique_id", "unique_id"}, {"Scope.nodisplay_X", "nodisplay_X"},
        {"Scope.item_0000", "item_0000"}, {"Level.Sub", "Sub"},       {"", ""},
    };
    for (const auto& c : cases) {
        // The valid Level entry comes first, so an unchanged result also proves that a list
        // failing halfway hands back nothing of the part that was fine.
        EXPECT_EQ(Apply(ListOf({{"Level", "1"}, {c.first, "1"}})), oxa::errUnspecified) << c.first;
        ASSERT_EQ(m_messages.size(), 1u) << c.first;
        EXPECT_EQ(m_messages[0].code, 23);
        EXPECT_EQ(TextsOf(m_messages[0]), std::vector<std::string>{c.second}) << c.first;
        EXPECT_TRUE(ResultUnchanged());
    }
    EXPECT_TRUE(m_env.Traced("Cannot update settings: Unknown"));
}

TEST_F(UpdateSettingsTest, ValuesThatDoNotConvertGiveAParseMessage) {
    // The flag tells whether the value is accepted. Small shows both edges of a signed 16-bit
    // range: 32767 passes and 32768 does not. "1e" and "12x" show that the whole text must be a
    // number, not just its start.
    const std::vector<std::pair<Entries, bool>> cases = {
        {{{"Small", "-32768"}}, true},
        {{{"Small", "32767"}}, true},
        {{{"Small", "32768"}}, false},
        {{{"Tiny", "7"}}, true},
        {{{"Tiny", "17"}}, false},
        {{{"Ratio", "nan(1)"}}, true},
        {{{"Ratio", "-Infinity"}}, true},
        {{{"Ratio", "1e"}}, false},
        {{{"Level", "12x"}}, false},
        {{{"TraceLevel", "Bogus"}}, false},
        {{{"Enabled", "maybe"}}, false},
        // Passes the type check (an unsigned text may wrap) but not the serializer.
        {{{"Rules.item_0000.Mode", "-1"}}, false},
    };
    for (const auto& c : cases) {
        const result_t r = Apply(ListOf(c.first));
        const std::string what = c.first[0].first + "=" + c.first[0].second;
        if (c.second) {
            EXPECT_EQ(r, 0) << what;
            EXPECT_TRUE(m_messages.empty()) << what;
            continue;
        }
        EXPECT_EQ(r, oxa::errUnspecified) << what;
        ASSERT_EQ(m_messages.size(), 1u) << what;
        EXPECT_EQ(m_messages[0].code, 242) << what;
        // The arguments are the value first and the full dotted name second, the reverse of the
        // order in the entry.
        EXPECT_EQ(TextsOf(m_messages[0]), (std::vector<std::string>{c.first[0].second, c.first[0].first})) << what;
        EXPECT_TRUE(ResultUnchanged()) << what;
    }
    EXPECT_TRUE(m_env.Traced("Cannot parse value 'Bogus' for setting 'TraceLevel'"));
}

TEST_F(UpdateSettingsTest, TooLongValuesAreRefusedBeforeAnythingIsApplied) {
    // 4096 characters is the longest accepted value, and the next call uses 4097 to hit the other
    // side of the limit.
    EXPECT_EQ(Apply(ListOf({{"Name", std::string(4096, 'n')}})), 0);
    EXPECT_EQ(Apply(ListOf({{"Name", std::string(4097, 'n')}, {"Level", "1"}, {"Other", std::string(5000, 'o')}})),
              oxa::errUnspecified);
    // Both long values are reported in one pass. "Other" gets the length message although it is no
    // known setting, because lengths are checked before names are resolved. The short Level entry
    // adds no message.
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0].code, 583);
    EXPECT_EQ(TextsOf(m_messages[0]), (std::vector<std::string>{"Name", "4096"}));
    EXPECT_EQ(TextsOf(m_messages[1]), (std::vector<std::string>{"Other", "4096"}));
    EXPECT_TRUE(ResultUnchanged());
    EXPECT_TRUE(m_env.Traced("(ValidateChangeList(changes, messages)),(OXA_SUCCEEDED(_result)) failed: result = "
                             "0x8000004b"));
}

TEST_F(UpdateSettingsTest, AListForAnotherStructureIsRefused) {
    // A mismatching structure id is a caller error, so it gives its own result code and a trace
    // but no message for the user. The entry itself would be valid, which leaves the id as the
    // sole reason for refusal.
    EXPECT_EQ(Apply(ListOf({{"Level", "1"}}, 0x6009A125)), oxa::errInvalidArgument);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(ResultUnchanged());
    EXPECT_TRUE(m_env.Traced("Expected settings type 0x5e770013 but current type is 0x6009a125"));
}

TEST_F(UpdateSettingsTest, FrameworkFailuresGiveNoMessage) {
    // Without the storage factory the update cannot run at all. The code is the same as for a bad
    // entry, so callers can tell the two apart only by the empty message list.
    m_env.locator->Unregister(oxa::iidStorageFactory);
    EXPECT_EQ(Apply(ListOf({{"Level", "1"}})), oxa::errUnspecified);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(m_env.Traced("Unexpected error"));
}

TEST(UpdateSettingsBase64, ByteArraysTakeBase64Text) {
    SettingsEnvironment env;
    const settings_test::BlobSettings blob;
    // "AQI=" and "AQI" give the same two bytes, so padding may be left out. "/w==" decodes as 63
    // and 48, which join to 63 * 4 + 3 = 255, and an empty text gives an empty array.
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
        {"AQID", {1, 2, 3}}, {"AQI=", {1, 2}}, {"AQI", {1, 2}}, {"", {}}, {"/w==", {255}},
    };
    for (const auto& c : cases) {
        oxa::any_struct_t result;
        vul::ValidationMessages messages;
        ASSERT_EQ(vul::tools::UpdateSettings(env.locator.get(), env.Hold(blob, settings_test::BlobDescriptor()),
                                             ListOf({{"Data", c.first}, {"Count", "2"}}, blob.serid), result, messages),
                  0)
            << c.first;
        const auto& data = oxa::utils::AnyptrCast<settings_test::BlobSettings>(result).data;
        EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.end()), c.second) << c.first;
    }
    oxa::any_struct_t result;
    vul::ValidationMessages messages;
    EXPECT_EQ(vul::tools::UpdateSettings(env.locator.get(), env.Hold(blob, settings_test::BlobDescriptor()),
                                         ListOf({{"Data", "A*"}}, blob.serid), result, messages),
              oxa::errUnspecified);
    // Unlike a bad number, bad Base64 text gives no parse message, so the caller learns of it from
    // the result code alone. The result was empty before the call and stays so.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(result.empty());
}

TEST(UpdateSettingsTraces, ValuesThatFailAreTracedWithoutSecrets) {
    SettingsEnvironment env;
    const settings_test::BlobSettings blob;
    // Two separate masking rules are covered. In the first entry the text itself has the
    // user:password@host form, so only its middle part is hidden; in the second the setting's name
    // makes the whole value hidden.
    for (const auto& entry : std::vector<std::pair<std::string, std::string>>{{"Count", "admin:s3cr3t@host:1"},
                                                                              {"PasswordAge", "s3cr3t"}}) {
        oxa::any_struct_t result;
        vul::ValidationMessages messages;
        EXPECT_EQ(vul::tools::UpdateSettings(env.locator.get(), env.Hold(blob, settings_test::BlobDescriptor()),
                                             ListOf({entry}, blob.serid), result, messages),
                  oxa::errUnspecified);
        ASSERT_EQ(messages.size(), 1u);
        // The user is shown what was given; only the trace is masked.
        EXPECT_EQ(TextsOf(messages[0])[0], entry.second);
    }
    EXPECT_TRUE(env.Traced("Cannot parse value 'admin:***@host:1' for setting 'Count'"));
    EXPECT_TRUE(env.Traced("Cannot parse value '***' for setting 'PasswordAge'"));
    // The environment is shared by both passes of the loop, so this one check covers the traces of
    // both.
    EXPECT_FALSE(env.Traced("s3cr3t"));
}

TEST(NextArrayItemName, CountsOnFromThePreviousElement) {
    // The number is padded to four digits but may outgrow them, as 9999 to 10000 shows. Anything
    // without a number after "item_" starts the count at 0.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "item_0000"},          {"item_abc", "item_0000"}, {"item_0009", "item_0010"},
        {"item_9999", "item_10000"}, {"item", "item_0000"},     {"item_", "item_0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vul::tools::NextArrayItemName(c.first), c.second) << c.first;
}

TEST(SerializableIdToString, WritesHexWithBase) {
    EXPECT_EQ(vul::tools::SerializableIdToString(0x31199388), "0x31199388");
    EXPECT_EQ(vul::tools::SerializableIdToString(0x6009A125), "0x6009a125");
    // Zero is written without the "0x" prefix that other ids get, so code reading these texts
    // cannot rely on the prefix.
    EXPECT_EQ(vul::tools::SerializableIdToString(0), "0");
}

// An element already present in the target is overwritten under its own name, while a new one is
// renumbered. Here item_0005 becomes item_0003, one past the highest existing number 2, and the
// hole at 1 stays open.
TEST(MergeStorage, AppendsNewElementsAfterTheHighestOne) {
    SettingsEnvironment env;
    oxa::objptr_t<oxa::IStorage> into = env.NewTree("Masks");
    into->SetValue("item_0000", oxa::types::variant_t("a"), 0);
    into->SetValue("item_0002", oxa::types::variant_t("c"), 0);
    oxa::objptr_t<oxa::IStorage> from = env.NewTree("Masks");
    from->SetValue("item_0005", oxa::types::variant_t("new"), 0);
    from->SetValue("item_0000", oxa::types::variant_t("A"), 0);
    vul::tools::MergeStorage(from.get(), into.get());
    EXPECT_EQ(vul::tools::GetStorageValueCount(into.get()), 3u);
    oxa::types::variant_t value;
    ASSERT_EQ(into->GetValue("item_0003", value, 0), 0);
    EXPECT_EQ(value.get_if<oxa::types::string8_t>()->std_string(), "new");
    ASSERT_EQ(into->GetValue("item_0000", value, 0), 0);
    EXPECT_EQ(value.get_if<oxa::types::string8_t>()->std_string(), "A");
}

// As text, "item_9999" sorts after "item_10000". Taking it as the highest would make 10000 the
// next number and overwrite "kept", so the numbers have to be compared as numbers.
TEST(MergeStorage, ElementNumbersNotTextsFindTheHighestElement) {
    SettingsEnvironment env;
    oxa::objptr_t<oxa::IStorage> into = env.NewTree("Masks");
    into->SetValue("item_9999", oxa::types::variant_t("old"), 0);
    into->SetValue("item_10000", oxa::types::variant_t("kept"), 0);
    oxa::objptr_t<oxa::IStorage> from = env.NewTree("Masks");
    from->SetValue("item_0000", oxa::types::variant_t("new"), 0);
    oxa::objptr_t<oxa::IStorage> fromChild;
    from->CreateChild("item_0001", fromChild.TypedRef());
    fromChild->SetValue("Path", oxa::types::variant_t("p"), 0);
    vul::tools::MergeStorage(from.get(), into.get());
    oxa::types::variant_t value;
    ASSERT_EQ(into->GetValue("item_10000", value, 0), 0);
    EXPECT_EQ(value.get_if<oxa::types::string8_t>()->std_string(), "kept");
    ASSERT_EQ(into->GetValue("item_10001", value, 0), 0);
    EXPECT_EQ(value.get_if<oxa::types::string8_t>()->std_string(), "new");
    // Values and child nodes share one numbering.
    oxa::objptr_t<oxa::IStorage> child;
    // The value took 10001, so the child node, although it is of another kind, has to continue
    // with 10002.
    EXPECT_EQ(into->OpenChild("item_10002", child.TypedRef()), 0);
}

// The list is applied to a new structure and not to what the caller passes in: depth 3 is the
// default, while the sample settings used elsewhere have 2.
TEST(SettingsFromChangeList, BuildsATypedStructure) {
    SettingsEnvironment env;
    ScanSettings out;
    out.level = 77;
    EXPECT_EQ(vul::tools::SettingsFromChangeList(env.locator.get(), ListOf({{"Level", "4"}}), out), 0);
    EXPECT_EQ(out.level, 4);
    EXPECT_EQ(out.scope.depth, 3);  // the defaults of a new structure

    EXPECT_EQ(vul::tools::SettingsFromChangeList(env.locator.get(), ListOf({{"Unknown", "4"}}), out),
              oxa::errUnspecified);
    // The failed call leaves the output as the previous call filled it, so a caller may keep using
    // its old settings after an error.
    EXPECT_EQ(out.level, 4);
    EXPECT_TRUE(env.Traced("SettingsFromChangeList: Unknown"));
}

}  // namespace
