// The application information of the stand-in's world: the world file's "appInfo" over the
// defaults, changes of single parts, refusals that change nothing, and the scripted answer.
#include "platform/service/app_info_world.h"

#include <ctime>

#include <gtest/gtest.h>
#include <json/reader.h>

#include "platform/service/tests/service_harness.h"
#include "platform/service/world.h"

namespace mivo::standin {
namespace {

// A syntax error in the text fails the test through EXPECT_TRUE but does not stop it; the caller
// then goes on with whatever value the reader left.
Json::Value Parse(const char* text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    EXPECT_TRUE(reader->parse(text, text + std::strlen(text), &value, &errors)) << errors;
    return value;
}

// The other tests lean on these defaults: database state 1 and times that are not zero are what a
// changed part is told apart from.
TEST(AppInfoWorld, DefaultsReadAsAProtectedHost) {
    AppInfoWorld world;
    vul::AppInfo info;
    EXPECT_EQ(world.Read(info), 0);
    EXPECT_TRUE(info.isOASEnabled());
    EXPECT_EQ(info.GetDatabasesState(), 1u);
    EXPECT_NE(info.lastMyCompScanTime, 0);
    EXPECT_NE(info.lastUpdateTime, 0);
}

TEST(AppInfoWorld, PartsChangeAndBadOnesAreRefusedWhole) {
    AppInfoWorld world;
    std::string error;
    // The component entry at index 0 carries the file protection state: its "enabled" false is
    // read back below through isOASEnabled().
    ASSERT_TRUE(world.Merge(Parse(R"({"basesState": 2, "updateInstallState": 3, "rollbackAvailable": true,
                                      "components": [{"enabled": false, "availability": 4}]})"),
                            error))
        << error;
    vul::AppInfo info;
    world.Read(info);
    EXPECT_EQ(info.GetDatabasesState(), 2u);
    EXPECT_EQ(info.updateInstallState, 3);
    EXPECT_TRUE(info.isRollbackAvailable);
    EXPECT_FALSE(info.isOASEnabled());
    EXPECT_EQ(info.components[0].availability, 4u);

    // The first text is the telling one: its valid basesState 1 stands before an unknown key, so a
    // merge that applied parts as it read them would leave 1 instead of 2. The others have a wrong
    // type for a value, for a component, for the scripted answer and for the whole document, and a
    // component list that is too long.
    for (const char* bad : {R"({"basesState": 1, "colour": 2})", R"({"basesState": "one"})",
                            R"({"components": [1]})", R"({"answer": "later"})", R"([1])",
                            R"({"components": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}]})"}) {
        EXPECT_FALSE(world.Merge(Parse(bad), error)) << bad;
        EXPECT_FALSE(error.empty());
        world.Read(info);
        EXPECT_EQ(info.GetDatabasesState(), 2u) << bad;
    }
    EXPECT_EQ(world.Describe()["basesState"].asUInt(), 2u);

    // Apply starts again from the defaults.
    ASSERT_TRUE(world.Apply(Parse(R"({"lastMyCompScanTime": 0})"), error));
    // The state is 1 again although the merge above had set 2, and the scan time is the 0 just
    // given, not the default.
    world.Read(info);
    EXPECT_EQ(info.GetDatabasesState(), 1u);
    EXPECT_EQ(info.lastMyCompScanTime, 0);
}

TEST(AppInfoWorld, ScriptedAnswerLeavesTheCallersRecord) {
    AppInfoWorld world;
    std::string error;
    // The state 3 is set along with the answer, so that a Read that filled the record in spite of
    // the scripted code would show it. The fresh record keeps its own 0.
    ASSERT_TRUE(world.Merge(Parse(R"({"answer": "0x8000004b", "basesState": 3})"), error));
    vul::AppInfo info;
    EXPECT_EQ(world.Read(info), OXA_RESULT(0x8000004bu));
    EXPECT_EQ(info.GetDatabasesState(), 0u);
    EXPECT_EQ(world.Describe()["answer"].asString(), "0x8000004b");
}

TEST(AppInfoWorld, TheWorldFileRefusesABadPart) {
    testing::TempDir dir;
    // A JSON true is not accepted as a number. The whole load fails, and the reason has to name
    // the offending key so that the author of a world file can find it.
    testing::WriteFile(dir.File("world.json"), R"({"appInfo": {"basesState": true}})");
    World bad(dir.File("world.json"), "");
    std::string error;
    EXPECT_FALSE(bad.Load(error));
    EXPECT_NE(error.find("basesState"), std::string::npos);

    testing::WriteFile(dir.File("good.json"), R"({"appInfo": {"basesState": 0, "oasEnabled": false}})");
    World good(dir.File("good.json"), "");
    ASSERT_TRUE(good.Load(error)) << error;
    vul::AppInfo info;
    good.AppInformation().Read(info);
    EXPECT_EQ(info.GetDatabasesState(), 0u);
    // Three values tell the sources apart: the built-in default is 1, the file says 0 and this
    // merge sets 3. After Reset the state must be 0, so Reset goes back to what the file gave and
    // not to the defaults.
    ASSERT_TRUE(good.AppInformation().Merge(Parse(R"({"basesState": 3})"), error));
    good.Reset();
    good.AppInformation().Read(info);
    EXPECT_EQ(info.GetDatabasesState(), 0u);
    EXPECT_FALSE(good.Describe()["appInfo"]["oasEnabled"].asBool());
}

// The record follows the tasks that change it: file threat protection by its task's state, the
// last full scan and the databases only by a run that ended by itself.
TEST(AppInfoWorld, FollowsTheTasks) {
    // The first five fields are the input of FollowTask; the last three are what the record must
    // show afterwards: protection on, a scan time that is set, and the database state.
    struct Case {
        const char* what;
        const char16_t* name;
        const char16_t* type;
        std::uint32_t state;
        bool runEnded;
        bool oas;
        bool scanned;
        std::uint32_t bases;
    };
    // Each case starts with protection off, both times 0 and database state 2, so false, false, 2
    // means that nothing was changed. A starting protection task already counts as on. A stopped
    // scan or update counts only with runEnded true, and of the scans only Scan_My_Computer sets
    // the scan time.
    const Case cases[] = {
        {"protection started", u"File_Threat_Protection", u"OAS", vul::core::TaskStateStarted, false, true, false, 2},
        {"protection starting", u"File_Threat_Protection", u"OAS", vul::core::TaskStateStarting, false, true, false, 2},
        {"protection suspended", u"File_Threat_Protection", u"OAS", vul::core::TaskStateSuspended, false, false, false,
         2},
        {"protection stopped", u"File_Threat_Protection", u"OAS", vul::core::TaskStateStopped, false, false, false, 2},
        {"full scan started", u"Scan_My_Computer", u"ODS", vul::core::TaskStateStarted, false, false, false, 2},
        {"full scan stopped by a user", u"Scan_My_Computer", u"ODS", vul::core::TaskStateStopped, false, false, false,
         2},
        {"full scan ran to its end", u"Scan_My_Computer", u"ODS", vul::core::TaskStateStopped, true, false, true, 2},
        {"another scan ran to its end", u"Critical_Areas_Scan", u"ODS", vul::core::TaskStateStopped, true, false, false,
         2},
        {"update stopped by a user", u"Update", u"Update", vul::core::TaskStateStopped, false, false, false, 2},
        {"update ran to its end", u"Update", u"Update", vul::core::TaskStateStopped, true, false, false, 1},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the effect of one task out of the next.
        AppInfoWorld world;
        std::string error;
        ASSERT_TRUE(world.Merge(Parse(R"({"oasEnabled": false, "lastMyCompScanTime": 0, "lastUpdateTime": 0,
                                          "basesState": 2, "basesReleaseDate": 5})"),
                                error));
        vul::core::TaskInfo task;
        task.taskName = c.name;
        task.taskType = c.type;
        task.state = c.state;
        // Taken before FollowTask, so the times it records cannot be smaller. The scan time is
        // compared in seconds as it is; for the update time the seconds are multiplied by 10000000
        // and moved from 1970 to 1601, so second 1 becomes 116444736010000000.
        const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
        world.FollowTask(task, c.runEnded);
        vul::AppInfo info;
        world.Read(info);
        EXPECT_EQ(info.isOASEnabled(), c.oas) << c.what;
        EXPECT_EQ(info.lastMyCompScanTime != 0, c.scanned) << c.what;
        if (c.scanned) {
            EXPECT_GE(info.lastMyCompScanTime, before) << c.what;
        }
        EXPECT_EQ(info.GetDatabasesState(), c.bases) << c.what;
        if (c.bases == 1) {
            // Released and applied now, in ticks since 1601.
            EXPECT_GE(info.lastUpdateTime, before * 10000000 + 116444736000000000LL) << c.what;
            // Both come from one moment, so the release date 5 set above must have been replaced
            // as well.
            EXPECT_EQ(info.basesInfo.releaseDate, info.lastUpdateTime) << c.what;
        } else {
            EXPECT_EQ(info.lastUpdateTime, 0) << c.what;
        }
    }
}

}  // namespace
}  // namespace mivo::standin
