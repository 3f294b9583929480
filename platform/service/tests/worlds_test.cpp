// The world files that come with the stand-in service: the run command's demo starts, and every
// page finds something in it.
#include <ctime>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "gui/task_manager/task_info.h"
#include "platform/include/service/task_manager.h"
#include "platform/service/event_json.h"
#include "platform/service/tests/service_harness.h"

namespace mivo::standin::testing {
namespace {

TEST(DemoWorld, ServesTasksStorageAndApplicationInformation) {
    TempDir dir;
    ServiceProcess service(dir, {"--world", std::string(MIVO_STANDIN_WORLDS_DIR) + "/demo.json"});
    ASSERT_TRUE(service.Running());
    const Json::Value world = service.Control("status")["world"];

    // The predefined tasks by their ids and names, scans and the update among them.
    std::set<std::string> tasks;
    for (const Json::Value& task : world["taskManager"]["tasks"])
        tasks.insert(task["id"].asString() + " " + task["name"].asString());
    for (const char* task : {"1 File_Threat_Protection", "2 Scan_My_Computer", "4 Critical_Areas_Scan", "6 Update",
                             "7 Rollback"})
        EXPECT_EQ(tasks.count(task), 1u) << task;
    EXPECT_FALSE(world["taskManager"]["statistics"].empty());
    EXPECT_FALSE(world["backup"]["objects"].empty());
    // A few hundred stored events over the report sources, for the reports.
    EXPECT_GE(world["events"]["count"].asUInt(), 300u);

    // Its times read as recent whenever it runs: the last full scan a day or so ago.
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    const std::int64_t scanned = world["appInfo"]["lastMyCompScanTime"].asInt64();
    EXPECT_GT(scanned, now - 2 * 86400);
    EXPECT_LT(scanned, now);
    // The protection centre has issues to show: the databases out of date and a patch to install.
    EXPECT_EQ(world["appInfo"]["basesState"].asUInt(), 2u);
    EXPECT_EQ(world["appInfo"]["updateInstallState"].asInt(), 2);

    // The user of the demo is an administrator, who sees every task.
    Client client(service.Socket());
    oxa::objptr_t<vul::IVulTaskManager> manager;
    ASSERT_EQ(oxa::GetInterfaceFrom(client.locator.get(), manager), 0);
    oxa::types::vector_t<vul::core::TaskInfo> list;
    vul::IVulTaskManager::ErrorText error;
    ASSERT_EQ(manager->GetTaskList(list, error), 0);
    EXPECT_EQ(list.size(), world["taskManager"]["tasks"].size());
}

}  // namespace
}  // namespace mivo::standin::testing
