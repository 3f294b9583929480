// The stand-in service's task manager as a real process: the world file's tasks, the events that
// announce every change, the journal of decoded calls, and world files it refuses.
#include <sys/wait.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "gui/task_manager/task_info.h"
#include "platform/include/service/task_manager.h"
#include "platform/service/tests/service_harness.h"
#include "vul_utils/event_filter.h"

namespace mivo::standin::testing {
namespace {

const char* const kWorld = R"({"role": 1, "taskManager": {"tasks": [
    {"id": 2, "name": "Scan_My_Computer", "type": "ODS", "state": 6},
    {"id": 6, "name": "Update", "type": "Update", "state": 6}]}})";

std::uint64_t FieldU64(const vul::Event& event, vul::types::AdditionalName::Type field) {
    oxa::types::variant_t value;
    if (OXA_FAILED(event.GetAdditionalData(field, value))) return 999;
    if (const auto* v = value.get_if<std::uint64_t>()) return *v;
    if (const auto* v = value.get_if<std::uint32_t>()) return *v;
    return 998;
}

class TaskManagerServiceTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(TaskManagerServiceTest, CommandsChangeStatesAndAnnounceThem) {
    WriteFile(dir.File("world.json"), kWorld);
    ServiceProcess service(dir, {"--world", dir.File("world.json")});
    Client client(service.Socket());
    oxa::objptr_t<vul::IVulTaskManager> tasks;
    ASSERT_EQ(oxa::GetInterfaceFrom(client.locator.get(), tasks), 0);
    auto subscriber = client.Subscriber();
    oxa::objptr_t<RecordingReceiver> receiver;
    receiver.Attach(new RecordingReceiver(u"TaskListModel"));
    vul::EventFilter filter;
    filter.AddEventType(vul::types::EventName::TaskStateChanged);
    filter.AddEventType(vul::types::EventName::TaskDeleted);
    std::optional<oxa::types::string16_t> errorText;
    ASSERT_EQ(subscriber->Subscribe(receiver.get(), filter, errorText), 0);

    oxa::types::vector_t<vul::core::TaskInfo> list;
    vul::IVulTaskManager::ErrorText error;
    ASSERT_EQ(tasks->GetTaskList(list, error), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list.at(1).taskName == u"Update");

    EXPECT_EQ(tasks->StartTask(u"2", error), 0);
    EXPECT_EQ(tasks->StartTask(u"2", error), oxa::errUnexpected);  // refused: nothing announced
    EXPECT_EQ(tasks->StopTask(u"Scan_My_Computer", error), 0);
    Json::Value state(Json::objectValue);
    state["cmd"] = "set-task-state";
    state["id"] = 6;
    state["state"] = 0;
    ASSERT_TRUE(service.Control(state)["ok"].asBool());

    ASSERT_TRUE(receiver->WaitForEvents(3));
    ASSERT_EQ(subscriber->Unsubscribe(receiver.get()), 0);
    const auto events = receiver->Events();
    ASSERT_EQ(events.size(), 3u);
    using vul::types::AdditionalName;
    EXPECT_EQ(FieldU64(events[0], AdditionalName::TaskId), 2u);
    EXPECT_EQ(FieldU64(events[0], AdditionalName::TaskState), 1u);
    EXPECT_EQ(FieldU64(events[0], AdditionalName::PrevTaskState), 6u);
    EXPECT_EQ(FieldU64(events[1], AdditionalName::TaskState), 6u);
    EXPECT_EQ(FieldU64(events[2], AdditionalName::TaskId), 6u);
    EXPECT_EQ(FieldU64(events[2], AdditionalName::TaskState), 0u);

    // The journal holds the decoded keys and the answers.
    bool seen = false;
    const Json::Value journal = service.Control("journal")["journal"];
    for (const Json::Value& entry : journal) {
        if (entry["call"].asString() != "IVulTaskManager.StartTask") continue;
        EXPECT_EQ(entry["args"]["key"].asString(), "2");
        seen = true;
    }
    EXPECT_TRUE(seen);
}

TEST_F(TaskManagerServiceTest, ResetGoesBackToTheWorldFile) {
    WriteFile(dir.File("world.json"), kWorld);
    ServiceProcess service(dir, {"--world", dir.File("world.json")});
    Json::Value set(Json::objectValue);
    set["cmd"] = "set-tasks";
    set["taskManager"]["tasks"] = Json::Value(Json::arrayValue);
    ASSERT_TRUE(service.Control(set)["ok"].asBool());
    EXPECT_EQ(service.Control("status")["world"]["taskManager"]["tasks"].size(), 0u);
    ASSERT_TRUE(service.Control("reset")["ok"].asBool());
    EXPECT_EQ(service.Control("status")["world"]["taskManager"]["tasks"].size(), 2u);

    // A bad change is refused whole.
    set["taskManager"]["tasks"].append(Json::Value(Json::objectValue));
    const Json::Value reply = service.Control(set);
    EXPECT_FALSE(reply["ok"].asBool());
    EXPECT_FALSE(reply["error"].asString().empty());
    EXPECT_EQ(service.Control("status")["world"]["taskManager"]["tasks"].size(), 2u);
}

TEST_F(TaskManagerServiceTest, BadTaskWorldStopsTheStart) {
    const char* const worlds[] = {
        R"({"taskManager": {"tasks": [{"id": 2, "name": "A", "type": "ODS"}, {"id": 2, "name": "B", "type": "ODS"}]}})",
        R"({"taskManager": {"tasks": [{"id": 2, "name": "A", "type": "ODS", "state": 8}]}})",
        R"({"taskManager": {"odsCounters": [1, 2]}})",
        R"({"taskManager": {"rights": {"format": 1}}})",
        R"({"taskManager": {"answers": {"StartTask": "soon"}}})",
    };
    for (const char* world : worlds) {
        WriteFile(dir.File("world.json"), world);
        const std::string command = std::string(MIVO_STANDIN_SERVICE_EXE) + " --socket " + dir.File("s.sock") +
                                    " --world " + dir.File("world.json") + " 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << world;
    }
}

}  // namespace
}  // namespace mivo::standin::testing
