// JSON change lists and settings written as JSON.
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "vul_common/settings_tools_json.h"
#include "vul_common/tests/settings_test_support.h"
#include "vul_common/tests/test_support.h"

namespace {

using settings_test::SettingsEnvironment;
using vul::settings::SettingsChangeList;

using settings_test::Entries;
using settings_test::EntriesOf;

// The last argument of parse tells the reader not to collect comments. A failed parse marks the
// test as failed but does not stop it, and the value is returned all the same.
Json::Value Parse(const std::string& text) {
    Json::Value value;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(text, value, false)) << text;
    return value;
}

// GoogleTest builds a new fixture for each test, so no test sees the files, services or traces of
// another. Calls within one test share them.
class LoadChangeListJsonTest : public ::testing::Test {
protected:
    result_t Load(const std::string& text, SettingsChangeList& list) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded. Opening truncates it, so repeated calls can use the same
        // path.
        std::ofstream(Path()) << text;
        return vul::tools::json::LoadChangeListJson(m_env.locator.get(), oxa::types::string8_t(Path()), list);
    }
    std::string Path() const { return m_dir / "settings.json"; }

    vul::testing::TempDir m_dir;
    SettingsEnvironment m_env;
};

TEST_F(LoadChangeListJsonTest, NamesLeavesByTheirPaths) {
    // Path parts are joined with dots, and members come in the order of their names as text: "B"
    // before "a", and "07", "12345", "5", "x5". Array elements and members named by a number
    // become item_ with at least four digits, so "07" gives item_0007 and "12345" gives
    // item_12345. A null leaf gives no entry. The leaf "nodisplay_x" is dropped, but the children
    // of the object "nodisplay_n" are kept. A bare number or an empty array as the whole document
    // succeeds with no entries.
    const std::vector<std::pair<std::string, Entries>> cases = {
        {R"({"A": {"B": 1, "C": [true, "x"]}, "nodisplay_x": 5})",
         {{"A.B", "1"}, {"A.C.item_0000", "true"}, {"A.C.item_0001", "x"}}},
        {R"({"L": [1, 2, 3]})", {{"L.item_0000", "1"}, {"L.item_0001", "2"}, {"L.item_0002", "3"}}},
        {R"({"S": {"5": "a", "x5": "b", "07": "c", "12345": "d"}})",
         {{"S.item_0007", "c"}, {"S.item_12345", "d"}, {"S.item_0005", "a"}, {"S.x5", "b"}}},
        {R"({"a": 1, "B": 2})", {{"B", "2"}, {"a", "1"}}},
        {R"({"n": null, "k": "v", "r": 1.5, "f": false})", {{"f", "false"}, {"k", "v"}, {"r", "1.5"}}},
        {R"({"o": {"nodisplay_n": {"x": 1}}})", {{"o.nodisplay_n.x", "1"}}},
        {"// a comment\n{\"k\": -3}", {{"k", "-3"}}},
        {"42", {}},
        {"[]", {}},
    };
    for (const auto& c : cases) {
        // Loading appends, so each case needs a new list.
        SettingsChangeList list;
        EXPECT_EQ(Load(c.first, list), 0) << c.first;
        EXPECT_EQ(EntriesOf(list), c.second) << c.first;
        EXPECT_TRUE(list.fromSettingsText);
    }
}

TEST_F(LoadChangeListJsonTest, AppendsToWhatTheListHolds) {
    SettingsChangeList list;
    // Loading must leave the serid as the caller set it; 7 is just a value that can be recognised
    // afterwards.
    list.serid = 7;
    list.entries.push_back({oxa::types::string8_t("kept"), oxa::types::string8_t("1")});
    EXPECT_EQ(Load(R"({"k": "v"})", list), 0);
    EXPECT_EQ(EntriesOf(list), (Entries{{"kept", "1"}, {"k", "v"}}));
    EXPECT_EQ(list.serid, 7u);
}

TEST_F(LoadChangeListJsonTest, FailuresAreTracedAndKeepWhatWasRead) {
    // Members are read in name order, so "a" is already in the list when the empty array "e"
    // fails. The same empty array as the whole document is no error. The key 99999999999 does not
    // fit a 32-bit int, and the text of the std::stoi exception ends up in the trace. Broken and
    // empty documents share one message.
    const std::vector<std::tuple<std::string, Entries, std::string>> cases = {
        {R"({"a": "v", "e": []})", {{"a", "v"}}, ": Type is not convertible to string"},
        {R"({"S": {"99999999999": 1}})", {}, ": stoi"},
        {R"({"k": )", {}, "Invalid json file "},
        {"", {}, "Invalid json file "},
    };
    for (const auto& c : cases) {
        // Without clearing, the "Invalid json file" trace of the third case would also satisfy the
        // fourth.
        m_env.tracer->Clear();
        SettingsChangeList list;
        EXPECT_EQ(Load(std::get<0>(c), list), oxa::errUnspecified) << std::get<0>(c);
        EXPECT_EQ(EntriesOf(list), std::get<1>(c)) << std::get<0>(c);
        EXPECT_TRUE(list.fromSettingsText);
        EXPECT_TRUE(m_env.Traced(std::get<2>(c))) << std::get<0>(c);
    }
    m_env.tracer->Clear();
    SettingsChangeList list;
    // A missing file is reported like a malformed one, with its path in the message.
    const std::string missing = m_dir / "none.json";
    EXPECT_EQ(vul::tools::json::LoadChangeListJson(m_env.locator.get(), oxa::types::string8_t(missing), list),
              oxa::errUnspecified);
    EXPECT_TRUE(m_env.Traced("Invalid json file " + missing));
}

TEST_F(LoadChangeListJsonTest, DeepDocumentsFailCleanly) {
    SettingsChangeList list;
    // The brackets match, so this is valid JSON and only its depth of 5000 can be refused. The
    // failure must come back as a result code, with no exception leaving the loader.
    EXPECT_EQ(Load(std::string(5000, '[') + std::string(5000, ']'), list), oxa::errUnspecified);
    EXPECT_TRUE(list.entries.empty());
}

TEST(ConvertValueTexts, WritesLeavesAsSettingsTextsShowThem) {
    // The member's name chooses the form. Booleans become "Yes" or "No", but "1" or "0" under
    // RunMissedStartRules, at any depth. TraceLevel 2 becomes "Detailed", and UseTAV is converted
    // even though its "1" is a string. Other numbers stay numbers, "true story" shows that only
    // real booleans are converted, and empty containers and null are left alone.
    Json::Value value = Parse(R"({"RunMissedStartRules": true, "Other": false, "x": {"RunMissedStartRules": false},
        "arr": [true], "TraceLevel": 2, "UseTAV": "1", "Level": 7, "Small": -4, "Name": "true story",
        "e": [], "o": {}, "n": null})");
    vul::tools::json::ConvertValueTexts(value);
    EXPECT_EQ(value, Parse(R"({"RunMissedStartRules": "1", "Other": "No", "x": {"RunMissedStartRules": "0"},
        "arr": ["Yes"], "TraceLevel": "Detailed", "UseTAV": "Extended", "Level": 7, "Small": -4,
        "Name": "true story", "e": [], "o": {}, "n": null})"));
}

TEST(RemoveHiddenMembers, RemovesInternalMembersAtEveryDepth) {
    // Both "unique_id" and names that begin with "nodisplay_" go, together with all they contain,
    // and the bare prefix counts too. Objects inside arrays are searched as well.
    Json::Value value = Parse(R"({"unique_id": 1, "a": {"unique_id": 2, "nodisplay_b": {"c": 1},
        "c": [{"unique_id": 4, "d": 5}]}, "nodisplay_": 0})");
    vul::tools::json::RemoveHiddenMembers(value);
    EXPECT_EQ(value, Parse(R"({"a": {"c": [{"d": 5}]}})"));
}

TEST(WriteSettingsJson, WritesReadableSettings) {
    SettingsEnvironment env;
    const settings_test::ScanSettings scan = settings_test::SampleScan();
    std::ostringstream out;
    EXPECT_EQ(vul::tools::json::WriteSettingsJson(env.locator.get(), env.Hold(scan, settings_test::ScanDescriptor()),
                                                  out),
              0);
    const Json::Value written = Parse(out.str());
    // Arrays come out as objects with item_ keys, the shape that LoadChangeListJson gives to
    // paths. Integers stay JSON numbers while the double becomes the text "0.5".
    EXPECT_EQ(written, Parse(R"({
        "TraceLevel": "MediumDetailed", "Enabled": "No", "Level": 9, "Small": -4, "Tiny": 7, "Ratio": "0.5",
        "Name": "Full scan",
        "Scope": {"Path": "/home", "Depth": 2},
        "Rules": {"item_0000": {"Path": "/tmp", "Mode": 1}, "item_0001": {"Path": "/var", "Mode": 2}},
        "Masks": {"item_0000": "*.log", "item_0001": "*.tmp"}})"))
        << out.str();
    EXPECT_EQ(out.str().find("unique_id"), std::string::npos);
    EXPECT_EQ(out.str().find("nodisplay_"), std::string::npos);
}

TEST(WriteSettingsJson, EmptyArraysAndStructuresAreWritten) {
    SettingsEnvironment env;
    const settings_test::ScanSettings defaults;
    std::ostringstream out;
    EXPECT_EQ(vul::tools::json::WriteSettingsJson(env.locator.get(),
                                                  env.Hold(defaults, settings_test::ScanDescriptor()), out),
              0);
    const Json::Value written = Parse(out.str());
    // An array without elements is still written, as an empty object and not as null or [].
    EXPECT_EQ(written["Rules"], Json::Value(Json::objectValue));
    EXPECT_EQ(written["Enabled"], Json::Value("Yes"));
}

TEST(WriteSettingsJson, MissingServicesThrow) {
    SettingsEnvironment env;
    // With the JSON serializer gone the writer throws and does not return a code. The check of the
    // stream below shows that nothing was written before the failure.
    env.locator->Unregister(oxa::iidJsonSerializer);
    const settings_test::ScanSettings scan;
    std::ostringstream out;
    EXPECT_THROW(vul::tools::json::WriteSettingsJson(env.locator.get(), env.Hold(scan, settings_test::ScanDescriptor()),
                                                     out),
                 oxa::CheckResultFailedException);
    EXPECT_EQ(out.str(), "");
}

}  // namespace
