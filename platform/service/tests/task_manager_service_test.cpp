// The stand-in service's task manager as a real process: the world file's tasks, the events that
// announce every change, the journal of decoded calls, the statistics as the caller's role may see
// them, and world files it refuses.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <thread>
#include <map>
#include <chrono>

#include <gtest/gtest.h>

#include "gui/task_manager/task_info.h"
#include "oxa/any_struct.h"
#include "platform/include/service/policy_provider.h"
#include "platform/include/service/task_manager.h"
#include "platform/service/event_json.h"
#include "platform/service/tests/service_harness.h"
#include "vul_utils/event_filter.h"
#include "vul_utils/shared_names.h"

namespace mivo::standin::testing {
namespace {

// Both tasks begin in state 6, the stopped state. The tests that use this world rely on there
// being two tasks and on Update coming second.
const char* const kWorld = R"({"role": 1, "taskManager": {"tasks": [
    {"id": 2, "name": "Scan_My_Computer", "type": "ODS", "state": 6},
    {"id": 6, "name": "Update", "type": "Update", "state": 6}]}})";

// Reads a numeric field of an event in either width, widened to 64 bits. It does not fail by
// itself: it returns 999 when the field cannot be read and 998 when it holds another type, so the
// caller's comparison fails with a recognisable number. The ids, states and progress values
// compared through it must stay clear of those two.
std::uint64_t FieldU64(const vul::Event& event, vul::types::AdditionalName::Type field) {
    oxa::types::variant_t value;
    if (OXA_FAILED(event.GetAdditionalData(field, value))) return 999;
    if (const auto* v = value.get_if<std::uint64_t>()) return *v;
    if (const auto* v = value.get_if<std::uint32_t>()) return *v;
    return 998;
}

using Name = vul::types::EventName;

// A task list's receiver of the event types, subscribed at the client's service.
oxa::objptr_t<RecordingReceiver> SubscribedReceiver(Client& client, std::initializer_list<Name::Type> types) {
    oxa::objptr_t<RecordingReceiver> receiver;
    receiver.Attach(new RecordingReceiver(u"TaskListModel"));
    vul::EventFilter filter;
    for (Name::Type type : types) filter.AddEventType(type);
    std::optional<oxa::types::string16_t> errorText;
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void, and this one hands back the receiver.
    EXPECT_EQ(client.Subscriber()->Subscribe(receiver.get(), filter, errorText), 0);
    return receiver;
}

// GoogleTest builds a new fixture object for each test, so every test writes its world.json into a
// directory object of its own.
class TaskManagerServiceTest : public ::testing::Test {
protected:
    // As a fixture member it outlives the service and client that a test body creates as locals.
    TempDir dir;
};

// The receiver is subscribed before the first command, so the whole sequence is recorded: the
// start of task 2 (6 to 1), its stop (1 to 6), and task 6 set to 0 over the control channel. The
// refused second start must add nothing, which is why exactly three events are expected.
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
    // The same task as key 2 above: a command takes either the id or the name as its key.
    EXPECT_EQ(tasks->StopTask(u"Scan_My_Computer", error), 0);
    // This change does not come through the task manager interface, yet subscribers must hear of
    // it just as they do of a client's command.
    Json::Value state(Json::objectValue);
    state["cmd"] = "set-task-state";
    state["id"] = 6;
    state["state"] = 0;
    ASSERT_TRUE(service.Control(state)["ok"].asBool());

    ASSERT_TRUE(receiver->WaitForEvents(3));
    // Unsubscribing comes before the list is copied, and the exact size check then catches an
    // extra event that had already arrived, which waiting for three alone would let through.
    ASSERT_EQ(subscriber->Unsubscribe(receiver.get()), 0);
    const auto events = receiver->Events();
    ASSERT_EQ(events.size(), 3u);
    using vul::types::AdditionalName;
    EXPECT_EQ(FieldU64(events[0], AdditionalName::TaskId), 2u);
    EXPECT_EQ(FieldU64(events[0], AdditionalName::TaskState), 1u);
    // The event carries the state left behind as well as the new one, here 6 to 1, so a receiver
    // need not remember the earlier state.
    EXPECT_EQ(FieldU64(events[0], AdditionalName::PrevTaskState), 6u);
    EXPECT_EQ(FieldU64(events[1], AdditionalName::TaskState), 6u);
    EXPECT_EQ(FieldU64(events[2], AdditionalName::TaskId), 6u);
    EXPECT_EQ(FieldU64(events[2], AdditionalName::TaskState), 0u);

    // The journal holds the decoded keys and the answers.
    bool seen = false;
    const Json::Value journal = service.Control("journal")["journal"];
    // Each StartTask entry must carry the key 2, as both the accepted and the refused call used
    // it. The flag is needed because a journal without such an entry would otherwise pass with no
    // check made.
    for (const Json::Value& entry : journal) {
        if (entry["call"].asString() != "IVulTaskManager.StartTask") continue;
        EXPECT_EQ(entry["args"]["key"].asString(), "2");
        seen = true;
    }
    EXPECT_TRUE(seen);
}

// A started task runs on the service's task thread: its progress in order, then the stop, each
// announced after a read shows it; a custom scan that ran to its end goes, leaving its statistics
// to the user who started it, whom alone the service lets delete them.
TEST_F(TaskManagerServiceTest, StartedTasksRunToTheirEndAndAnnounceEveryStep) {
    // runSeconds keeps each run to about a second. The eleven runResult counters become the scan's
    // statistics when its run ends, and the threatsFound of 1 checked near the end comes from
    // them.
    WriteFile(dir.File("world.json"), R"({"role": 1, "taskManager": {"runSeconds": 1, "tasks": [
        {"id": 2, "name": "Scan_My_Computer", "type": "ODS", "state": 6, "runResult": [7, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0]},
        {"id": 6, "name": "Update", "type": "Update", "state": 6}]}})");
    ServiceProcess service(dir, {"--world", dir.File("world.json")});
    Client client(service.Socket());
    oxa::objptr_t<vul::IVulTaskManager> tasks;
    ASSERT_EQ(oxa::GetInterfaceFrom(client.locator.get(), tasks), 0);
    // Subscribed before anything starts, since the step lists below must begin with the very first
    // state change or creation.
    const auto receiver = SubscribedReceiver(client, {Name::TaskStateChanged, Name::TaskCreated, Name::TaskDeleted,
                                                      Name::UpdateProgressChanged, Name::ODSProgressChanged});

    vul::IVulTaskManager::ErrorText error;
    ASSERT_EQ(tasks->StartTask(u"2", error), 0);
    ASSERT_EQ(tasks->StartTask(u"6", error), 0);
    // One request both creates and starts the custom scan, on behalf of user 4242 and not of the
    // test's client. Being temporary, it is removed after its run, unlike tasks 2 and 6.
    Json::Value add(Json::objectValue);
    add["cmd"] = "add-task";
    add["start"] = true;
    add["uid"] = 4242;
    add["task"]["id"] = 50;
    add["task"]["name"] = "Custom_50";
    add["task"]["type"] = "ODS";
    add["task"]["temporary"] = true;
    ASSERT_TRUE(service.Control(add)["ok"].asBool());

    using vul::types::AdditionalName;
    // Every task ends: three stops, and the custom scan's deletion.
    auto finished = [&] {
        std::size_t stops = 0;
        for (const vul::Event& e : receiver->Events())
            if (e.type == Name::TaskStateChanged && FieldU64(e, AdditionalName::TaskState) == 6) ++stops;
        return stops;
    };
    // The deletion follows the custom scan's stop, so three stops alone do not mean that all
    // events have arrived.
    auto deleted = [&] {
        for (const vul::Event& e : receiver->Events())
            if (e.type == Name::TaskDeleted) return true;
        return false;
    };
    // Waits at most 200 times 50 ms, about ten seconds. If the deletion never comes, the loop
    // still ends and the step list of task 50 shows what is missing.
    for (int i = 0; i < 200 && (finished() < 3 || !deleted()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(finished(), 3u);
    const auto events = receiver->Events();

    // Per task: started, progress rising in its own event type with its field, stopped; nothing after.
    std::map<std::uint64_t, std::vector<std::string>> steps;
    // A task not yet in the map starts at 0, so its first progress must already be above 0. Later
    // values must rise strictly, so a repeated one fails, and 100 is never announced because the
    // stop takes its place.
    std::map<std::uint64_t, std::uint64_t> lastProgress;
    for (const vul::Event& e : events) {
        const std::uint64_t id = FieldU64(e, AdditionalName::TaskId);
        if (e.type == Name::ODSProgressChanged || e.type == Name::UpdateProgressChanged) {
            // Ties the event type to the task in both directions: task 6, the update, may only
            // send update progress, and scans 2 and 50 may only send scan progress.
            EXPECT_EQ(e.type == Name::ODSProgressChanged, id != 6);
            const std::uint64_t progress =
                FieldU64(e, e.type == Name::ODSProgressChanged ? AdditionalName::ODSProgress : AdditionalName::UpdateProgress);
            EXPECT_GT(progress, lastProgress[id]);
            EXPECT_LT(progress, 100u);
            lastProgress[id] = progress;
            // A run of progress events collapses into one entry, because their number depends on
            // timing. Progress after the stop would add a second entry and break the comparison
            // below.
            if (steps[id].empty() || steps[id].back() != "progress") steps[id].push_back("progress");
            continue;
        }
        // Only asks that the field can be read: 999 is the answer for a field that cannot, and
        // whatever value it holds is accepted.
        EXPECT_NE(FieldU64(e, AdditionalName::TaskType), 999u);
        // Each step is the event type's number and the task's state, so a start reads 1:1 and a
        // stop 1:6.
        steps[id].push_back(std::to_string(e.type) + ":" + std::to_string(FieldU64(e, AdditionalName::TaskState)));
    }
    EXPECT_EQ(steps[2], (std::vector<std::string>{"1:1", "progress", "1:6"}));
    EXPECT_EQ(steps[6], (std::vector<std::string>{"1:1", "progress", "1:6"}));
    // The custom scan is created stopped (4:6), started (1:1), makes progress, stops (1:6) and is
    // deleted while stopped (5:6). Creation must come before the start although one request asked
    // for both.
    EXPECT_EQ(steps[50], (std::vector<std::string>{"4:6", "1:1", "progress", "1:6", "5:6"}));

    // The scan kept its run's statistics; the custom scan's are its user's.
    oxa::any_struct_t holder;
    ASSERT_EQ(tasks->GetStatistic(u"Scan_My_Computer", holder, error), 0);
    EXPECT_EQ(oxa::utils::AnyptrCast<vul::OxsStatistic>(holder).scanStatistic.threatsFound, 1u);
    oxa::types::vector_t<vul::core::TaskInfo> list;
    ASSERT_EQ(tasks->GetTaskList(list, error), 0);
    // Back to the two tasks of the world file, as the custom scan has left the list while its
    // statistics remain.
    EXPECT_EQ(list.size(), 2u);
    const Json::Value world = service.Control("status")["world"]["taskManager"];
    bool kept = false;
    // Looks in the service's own state for the owner, and stays false both when the entry is gone
    // and when it belongs to somebody else.
    for (const Json::Value& statistic : world["statistics"])
        if (statistic["name"].asString() == "Custom_50") kept = statistic["owner"].asUInt() == 4242u;
    EXPECT_TRUE(kept);
    vul::OxsStatistic custom;
    custom.taskName = u"Custom_50";
    // Role 1 does not help here, because the statistics belong to user 4242. The check presumes
    // that the test itself does not run under that uid.
    EXPECT_EQ(tasks->DeleteStatistic(custom), oxa::errAccessDenied);
    // The databases the update applied can be rolled back.
    EXPECT_TRUE(service.Control("status")["world"]["appInfo"]["rollbackAvailable"].asBool());
    ASSERT_EQ(client.Subscriber()->Unsubscribe(receiver.get()), 0);
}

// A paused run waits; resumed, it goes on where it was.
TEST_F(TaskManagerServiceTest, APausedRunWaits) {
    WriteFile(dir.File("world.json"), R"({"role": 1, "taskManager": {"runSeconds": 1, "tasks": [
        {"id": 2, "name": "Scan_My_Computer", "type": "ODS", "state": 6}]}})");
    ServiceProcess service(dir, {"--world", dir.File("world.json")});
    Client client(service.Socket());
    oxa::objptr_t<vul::IVulTaskManager> tasks;
    ASSERT_EQ(oxa::GetInterfaceFrom(client.locator.get(), tasks), 0);
    vul::IVulTaskManager::ErrorText error;
    ASSERT_EQ(tasks->StartTask(u"2", error), 0);
    ASSERT_EQ(tasks->PauseTask(u"2", error), 0);
    // Longer than the one-second run, so a scan that kept running while paused would have reached
    // state 6 by now instead of staying in 3.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    oxa::types::vector_t<vul::core::TaskInfo> list;
    ASSERT_EQ(tasks->GetTaskList(list, error), 0);
    EXPECT_EQ(list.at(0).state, 3u);
    ASSERT_EQ(tasks->ResumeTask(u"2", error), 0);
    // Polls for up to 100 times 50 ms, about five seconds. The list is emptied before each read so
    // that its first element comes from that read, and the check after the loop fails if the last
    // one still shows the scan unfinished.
    for (int i = 0; i < 100; ++i) {
        list.clear();
        ASSERT_EQ(tasks->GetTaskList(list, error), 0);
        if (list.at(0).state == 6) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(list.at(0).state, 6u);
}

// Another user's custom scan, paused, is theirs: a user may neither resume nor stop nor delete it
// (the service refuses what the page's disabled buttons would not send), its owner and an
// administrator may.
TEST_F(TaskManagerServiceTest, AnotherUsersPausedScanIsTheirsToResume) {
    // The two paused scans differ in their owner: 4000000000 stands for somebody else, while the
    // uid of the test process, spliced into the text, makes Custom_32 the client's own.
    WriteFile(dir.File("world.json"), R"({"role": 2, "rights": {"local": true}, "taskManager": {"tasks": [
        {"id": 31, "name": "Custom_31", "type": "ODS", "state": 3, "temporary": true, "owner": 4000000000},
        {"id": 32, "name": "Custom_32", "type": "ODS", "state": 3, "temporary": true, "owner": )" +
                                          std::to_string(::getuid()) + "}]}}");
    ServiceProcess service(dir, {"--world", dir.File("world.json")});
    Client client(service.Socket());
    oxa::objptr_t<vul::IVulTaskManager> tasks;
    ASSERT_EQ(oxa::GetInterfaceFrom(client.locator.get(), tasks), 0);
    using Command = result_t (vul::IVulTaskManager::*)(const oxa::types::string16_t&, vul::IVulTaskManager::ErrorText&);
    // One command under one role, the code it must return, and the state in which the named task
    // must be found afterwards.
    struct Case {
        const char* what;
        std::uint32_t role;
        Command command;
        const char16_t* key;
        result_t code;
        const char16_t* task;  // and its state afterwards
        std::uint32_t state;
    };
    // Resume, stop and delete share one signature, so a table row can pick its command through a
    // member pointer.
    const Command resume = &vul::IVulTaskManager::ResumeTask;
    // The four refused rows must leave Custom_31 paused in state 3, so a refusal has no side
    // effect. The two accepted rows move their task to 1.
    const Case cases[] = {
        {"a user resumes another user's scan", 2, resume, u"31", oxa::errAccessDenied, u"Custom_31", 3},
        {"... by its name", 2, resume, u"Custom_31", oxa::errAccessDenied, u"Custom_31", 3},
        {"a user stops it", 2, &vul::IVulTaskManager::StopTask, u"31", oxa::errAccessDenied, u"Custom_31", 3},
        {"a user deletes it", 2, &vul::IVulTaskManager::DeleteTask, u"Custom_31", oxa::errAccessDenied, u"Custom_31",
         3},
        {"a user resumes their own scan", 2, resume, u"32", oxa::sOk, u"Custom_32", 1},
        {"an administrator resumes the other's", 1, resume, u"31", oxa::sOk, u"Custom_31", 1},
    };
    for (const Case& c : cases) {
        // A resume that succeeded would change the starting state of the next row, so each row
        // begins from the world file again. The role is set after the reset, so that it is the one
        // in force for the command.
        ASSERT_TRUE(service.Control("reset")["ok"].asBool());
        Json::Value role(Json::objectValue);
        role["cmd"] = "set-role";
        role["role"] = c.role;
        ASSERT_TRUE(service.Control(role)["ok"].asBool());
        vul::IVulTaskManager::ErrorText error;
        EXPECT_EQ(((*tasks).*(c.command))(c.key, error), c.code) << c.what;
        oxa::types::vector_t<vul::core::TaskInfo> list;
        ASSERT_EQ(tasks->GetTaskList(list, error), 0);
        for (const vul::core::TaskInfo& task : list)
            if (task.taskName == c.task) {
                EXPECT_EQ(task.state, c.state) << c.what;
            }
    }
}

// Started, a component that monitors runs until it is stopped: no progress, no end of its own, its
// statistics and the protection it gives stay. Scans (the integrity check and the inventory scan
// among them), updates and rollbacks run to their end with their progress. Every task type of the
// product is started; the monitoring ones first, so that any of them that ended by itself would
// have ended by the time the last scan does.
TEST_F(TaskManagerServiceTest, MonitoringComponentsRunUntilStoppedWorkRunsToItsEnd) {
    // Stays is for types that remain in state 1 with no progress. The other two both end in state
    // 6 and differ in which progress event they send.
    enum Run { Stays, ScanEnds, UpdateEnds };
    std::map<std::string, Run> expected;
    for (const char* type : {"AntiVarlok", "AppControl", "Backup", "DeviceControl", "Firewall", "NTP", "OAFIM", "OAS",
                             "RDS", "WTP", "BehaviorDetection", "MIVO4NetworksIntegration"})
        expected[type] = Stays;
    for (const char* type : {"BootScan", "InventoryScan", "MemoryScan", "ODFIM", "ODS", "ContainerScan"})
        expected[type] = ScanEnds;
    for (const char* type : {"Rollback", "Update"}) expected[type] = UpdateEnds;
    // The lists above name 20 types. A type added to TaskTypeNames fails here until someone
    // decides which kind of run it has.
    ASSERT_EQ(expected.size(), vul::types::TaskTypeNames.size());
    Json::Value world(Json::objectValue);
    world["role"] = 1;
    // Protection is off at first, so finding it on at the end shows that starting the OAS task
    // switched it on.
    world["appInfo"]["oasEnabled"] = false;
    world["taskManager"]["runSeconds"] = 1;
    std::map<std::uint64_t, std::string> typeOf;
    std::uint64_t id = 0;
    for (const oxa::types::string16_t& type : vul::types::TaskTypeNames) {
        Json::Value task(Json::objectValue);
        // Ids count from 1 in the order of the type names, and typeOf leads from an id back to its
        // type when events and list entries are checked.
        task["id"] = Json::UInt64(++id);
        task["type"] = Utf16ToUtf8(type);
        // The OAS task takes the name under which the statistics below are stored, so that they
        // count as its own.
        task["name"] = type == u"OAS" ? "File_Threat_Protection" : Utf16ToUtf8(type) + "_task";
        world["taskManager"]["tasks"].append(task);
        typeOf[id] = Utf16ToUtf8(type);
    }
    Json::Value statistic(Json::objectValue);
    statistic["name"] = "File_Threat_Protection";
    statistic["type"] = "OAS";
    // The first counter is the number of scanned objects, and the same 48211 must be read back
    // after the task was started.
    for (int counter : {48211, 3, 2, 1, 2, 3, 0, 1, 4, 12, 30}) statistic["counters"].append(counter);
    world["taskManager"]["statistics"].append(statistic);
    WriteFile(dir.File("world.json"), world.toStyledString());
    ServiceProcess service(dir, {"--world", dir.File("world.json")});
    Client client(service.Socket());
    oxa::objptr_t<vul::IVulTaskManager> tasks;
    ASSERT_EQ(oxa::GetInterfaceFrom(client.locator.get(), tasks), 0);
    const auto receiver =
        SubscribedReceiver(client, {Name::TaskStateChanged, Name::UpdateProgressChanged, Name::ODSProgressChanged});

    vul::IVulTaskManager::ErrorText error;
    std::size_t ending = 0;
    for (bool monitors : {true, false}) {
        for (const auto& [task, type] : typeOf) {
            // The first pass starts only the types that stay, the second only those that end. OAS
            // gives true in the first pass and is started, while ODS gives false there and waits
            // for the second.
            if ((expected.at(type) == Stays) != monitors) continue;
            EXPECT_EQ(tasks->StartTask(Utf8ToUtf16(std::to_string(task)), error), 0) << type;
            // Reaches 8, the six scans and the two updates, which is how many tasks the wait below
            // needs to see stopped.
            if (!monitors) ++ending;
        }
    }
    using vul::types::AdditionalName;
    // Collects ids instead of counting events, so a task that announced its stop twice cannot
    // stand in for one that never stopped.
    auto stopped = [&] {
        std::set<std::uint64_t> ids;
        for (const vul::Event& e : receiver->Events())
            if (e.type == Name::TaskStateChanged && FieldU64(e, AdditionalName::TaskState) == 6)
                ids.insert(FieldU64(e, AdditionalName::TaskId));
        return ids;
    };
    // Up to 400 times 50 ms, about twenty seconds, as eight runs have to finish.
    for (int i = 0; i < 400 && stopped().size() < ending; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // Everything subscribed that is not a state change is progress, so each task gets the set of
    // progress event types it sent.
    std::map<std::uint64_t, std::set<int>> progressTypes;
    for (const vul::Event& e : receiver->Events())
        if (e.type != Name::TaskStateChanged) progressTypes[FieldU64(e, AdditionalName::TaskId)].insert(e.type);
    const std::set<std::uint64_t> ended = stopped();
    oxa::types::vector_t<vul::core::TaskInfo> list;
    ASSERT_EQ(tasks->GetTaskList(list, error), 0);
    ASSERT_EQ(list.size(), typeOf.size());
    for (const vul::core::TaskInfo& task : list) {
        const Run run = expected.at(typeOf.at(task.taskId));
        const std::string what = Utf16ToUtf8(task.taskType);
        EXPECT_EQ(task.state, run == Stays ? 1u : 6u) << what;
        EXPECT_EQ(ended.count(task.taskId), run == Stays ? 0u : 1u) << what;
        // The sets are compared whole: a monitoring task must have sent no progress, and a scan or
        // update exactly its own kind and not the other as well.
        const std::set<int> progress = run == Stays      ? std::set<int>{}
                                       : run == ScanEnds ? std::set<int>{Name::ODSProgressChanged}
                                                         : std::set<int>{Name::UpdateProgressChanged};
        EXPECT_EQ(progressTypes[task.taskId], progress) << what;
    }
    // File threat protection keeps its statistics and keeps the host protected.
    oxa::any_struct_t holder;
    ASSERT_EQ(tasks->GetStatistic(u"File_Threat_Protection", holder, error), 0);
    EXPECT_EQ(oxa::utils::AnyptrCast<vul::OxsStatistic>(holder).scanStatistic.scannedObjects, 48211u);
    EXPECT_TRUE(service.Control("status")["world"]["appInfo"]["oasEnabled"].asBool());
    // Stopped, it stops.
    EXPECT_EQ(tasks->StopTask(u"File_Threat_Protection", error), 0);
    // The status is polled and not read once, which allows the protection flag to follow a moment
    // after StopTask has returned.
    ASSERT_TRUE(service.WaitStatus([](const Json::Value& s) { return !s["world"]["appInfo"]["oasEnabled"].asBool(); }));
    ASSERT_EQ(client.Subscriber()->Unsubscribe(receiver.get()), 0);
}

// The update task and a custom scan only administrators see, the full scan everybody sees, and
// statistics of each, of a scan that is gone and of a gone scan that was hidden.
const char* const kVisibilityWorld = R"({"taskManager": {"tasks": [
    {"id": 2, "name": "Scan_My_Computer", "type": "ODS", "state": 6, "visibleTo": 7},
    {"id": 6, "name": "Update", "type": "Update", "state": 6, "visibleTo": 1},
    {"id": 50, "name": "Custom_50", "type": "ODS", "state": 6, "temporary": true, "visibleTo": 1}],
  "statistics": [{"name": "Scan_My_Computer", "type": "ODS"}, {"name": "Update", "type": "Update"},
    {"name": "Custom_50", "type": "ODS"}, {"name": "Custom_40", "type": "ODS"},
    {"name": "Custom_41", "type": "ODS", "visibleTo": 1}]}})";

// Keeps one service and one client for the whole test and switches the role over the control
// channel, so the same connection sees the statistics as different roles do. The world file names
// no role, so a test calls SetRole before it reads.
class StatisticsVisibilityTest : public TaskManagerServiceTest {
protected:
    void SetUp() override {
        WriteFile(dir.File("world.json"), kVisibilityWorld);
        service = std::make_unique<ServiceProcess>(dir, std::vector<std::string>{"--world", dir.File("world.json")});
        client = std::make_unique<Client>(service->Socket());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // interface without checking it again.
        ASSERT_EQ(oxa::GetInterfaceFrom(client->locator.get(), tasks), 0);
    }
    // A failed assertion here ends only this helper, not the test that called it.
    void SetRole(std::uint32_t role) {
        Json::Value request(Json::objectValue);
        request["cmd"] = "set-role";
        request["role"] = role;
        ASSERT_TRUE(service->Control(request)["ok"].asBool());
    }
    // The names GetStatistics lists, sorted.
    std::set<std::string> Listed() {
        oxa::types::vector_t<oxa::any_struct_t> holders;
        vul::IVulTaskManager::ErrorText error;
        EXPECT_EQ(tasks->GetStatistics(holders, error), 0);
        std::set<std::string> names;
        for (const oxa::any_struct_t& holder : holders)
            names.insert(Utf16ToUtf8(oxa::utils::AnyptrCast<vul::OxsStatistic>(holder).taskName));
        return names;
    }
    result_t Read(const char16_t* name) {
        oxa::any_struct_t holder;
        vul::IVulTaskManager::ErrorText error;
        return tasks->GetStatistic(name, holder, error);
    }
    // Only the name is filled in, as it is what identifies the statistics to delete.
    result_t Delete(const char16_t* name) {
        vul::OxsStatistic statistic;
        statistic.taskName = name;
        return tasks->DeleteStatistic(statistic);
    }
    // Counts through the control channel, which the caller's role does not filter: under role 2 it
    // still reports all five entries while Listed shows two.
    std::size_t Kept() { return service->Control("status")["world"]["taskManager"]["statistics"].size(); }

    // Members are destroyed in reverse order, so the interface and the client go before the
    // service process, and the directory of the base class goes last.
    std::unique_ptr<ServiceProcess> service;
    std::unique_ptr<Client> client;
    oxa::objptr_t<vul::IVulTaskManager> tasks;
};

TEST_F(StatisticsVisibilityTest, StatisticsFollowTheirTasksVisibility) {
    struct Case {
        std::uint32_t role;
        std::set<std::string> listed;
    };
    // visibleTo combines the role numbers as bits: 7 admits 1, 2 and 4, while 1 admits only role
    // 1. Custom_50 has no limit of its own but follows its task's, Custom_41 carries its own, and
    // Custom_40 has neither a task nor a limit, so each role sees it.
    const Case cases[] = {
        {1, {"Custom_40", "Custom_41", "Custom_50", "Scan_My_Computer", "Update"}},
        {2, {"Custom_40", "Scan_My_Computer"}},
        {4, {"Custom_40", "Scan_My_Computer"}},
    };
    for (const Case& c : cases) {
        SetRole(c.role);
        EXPECT_EQ(Listed(), c.listed) << "role " << c.role;
        for (const char16_t* name : {u"Scan_My_Computer", u"Update", u"Custom_50", u"Custom_40", u"Custom_41"}) {
            const bool seen = c.listed.count(Utf16ToUtf8(name)) != 0;
            // Reading by name must agree with the listing. Hidden statistics answer errNotFound
            // and not errAccessDenied, so the reply does not give away that they exist.
            EXPECT_EQ(Read(name), seen ? oxa::sOk : oxa::errNotFound) << "role " << c.role << " " << Utf16ToUtf8(name);
        }
    }
}

// The count of kept entries shows what each call did: two hidden names leave all 5, the visible
// Custom_40 brings it to 4, and role 1 can then delete Update, leaving 3.
TEST_F(StatisticsVisibilityTest, HiddenStatisticsCannotBeDeleted) {
    SetRole(2);
    EXPECT_EQ(Delete(u"Update"), oxa::errNotFound);
    EXPECT_EQ(Delete(u"Custom_41"), oxa::errNotFound);
    EXPECT_EQ(Kept(), 5u);
    EXPECT_EQ(Delete(u"Custom_40"), oxa::sOk);
    EXPECT_EQ(Kept(), 4u);
    SetRole(1);
    EXPECT_EQ(Delete(u"Update"), oxa::sOk);
    EXPECT_EQ(Kept(), 3u);
}

// The entry for Custom_50 has no limit of its own in the world file; only its task has. The limit
// must therefore survive the task's deletion, or the entry would become visible to role 2 just as
// Custom_40 is.
TEST_F(StatisticsVisibilityTest, StatisticsOfADeletedHiddenTaskStayHidden) {
    SetRole(1);
    vul::IVulTaskManager::ErrorText error;
    ASSERT_EQ(tasks->DeleteTask(u"Custom_50", error), 0);
    EXPECT_EQ(Read(u"Custom_50"), oxa::sOk);
    SetRole(2);
    EXPECT_EQ(Listed().count("Custom_50"), 0u);
    EXPECT_EQ(Read(u"Custom_50"), oxa::errNotFound);
}

// The channel ends an update's run: the databases are applied, and announced after the task's state;
// an update stopped by someone applies nothing.
TEST_F(TaskManagerServiceTest, AnUpdateThatRanToItsEndAnnouncesTheDatabases) {
    // The update is already running in state 1 when the service starts, so the test can end the
    // run at once without starting it.
    WriteFile(dir.File("world.json"), R"({"role": 1, "appInfo": {"basesState": 2},
        "taskManager": {"tasks": [{"id": 6, "name": "Update", "type": "Update", "state": 1}]}})");
    ServiceProcess service(dir, {"--world", dir.File("world.json")});
    Client client(service.Socket());
    auto subscriber = client.Subscriber();
    oxa::objptr_t<RecordingReceiver> receiver;
    receiver.Attach(new RecordingReceiver(u"SupportInfoModel"));
    vul::EventFilter filter;
    filter.AddEventType(vul::types::EventName::TaskStateChanged);
    filter.AddEventType(vul::types::EventName::BasesApplied);
    std::optional<oxa::types::string16_t> errorText;
    ASSERT_EQ(subscriber->Subscribe(receiver.get(), filter, errorText), 0);
    Json::Value state(Json::objectValue);
    state["cmd"] = "set-task-state";
    state["id"] = 6;
    state["state"] = 6;
    ASSERT_TRUE(service.Control(state)["ok"].asBool());
    // Puts the update back into state 1 so that there is a run to stop. This is the third event,
    // after the state change and BasesApplied of the run that ended.
    state["state"] = 1;
    ASSERT_TRUE(service.Control(state)["ok"].asBool());
    vul::IVulTaskManager::ErrorText error;
    oxa::objptr_t<vul::IVulTaskManager> tasks;
    ASSERT_EQ(oxa::GetInterfaceFrom(client.locator.get(), tasks), 0);
    ASSERT_EQ(tasks->StopTask(u"6", error), 0);
    // Four events make the full sequence: the end of the run, the databases, the restart and the
    // user's stop. Another BasesApplied for that stop would break the type or the number of the
    // events.
    ASSERT_TRUE(receiver->WaitForEvents(4));
    ASSERT_EQ(subscriber->Unsubscribe(receiver.get()), 0);
    const auto events = receiver->Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, vul::types::EventName::TaskStateChanged);
    EXPECT_EQ(events[1].type, vul::types::EventName::BasesApplied);
    EXPECT_EQ(events[2].type, vul::types::EventName::TaskStateChanged);
    EXPECT_EQ(events[3].type, vul::types::EventName::TaskStateChanged) << "stopped by a user: nothing applied";
    // The end of the run moved the databases from state 2 to 1, and the later stop did not change
    // that.
    EXPECT_EQ(service.Control("status")["world"]["appInfo"]["basesState"].asUInt(), 1u);
}

// A task that the central policy names is fixed for everybody, administrators too: the policy
// provider says it may be neither started nor stopped, and the commands are refused.
TEST_F(TaskManagerServiceTest, APolicyFixesTheTasksItNames) {
    // The policy names NTP but not Firewall, so the second task shows that the lock touches only
    // what is listed, under the same administrator role.
    WriteFile(dir.File("world.json"), R"({"role": 1, "policy": {"type": 1, "locked": ["UseTAV", "NTP"]},
        "taskManager": {"tasks": [{"id": 17, "name": "NTP", "type": "NTP", "state": 1},
                                  {"id": 12, "name": "Firewall", "type": "Firewall", "state": 6}]}})");
    ServiceProcess service(dir, {"--world", dir.File("world.json")});
    Client client(service.Socket());
    oxa::objptr_t<vul::IVulTaskManager> tasks;
    ASSERT_EQ(oxa::GetInterfaceFrom(client.locator.get(), tasks), 0);
    oxa::objptr_t<vul::IPolicyProvider> rights;
    ASSERT_EQ(oxa::GetInterfaceFrom(client.locator.get(), rights), 0);
    // Set to the opposite of the expected answer before each of the two refused questions, so that
    // a call that leaves it untouched fails. The Firewall question needs no such line, as the
    // value is already false.
    bool allowed = true;
    ASSERT_EQ(rights->CanBeStopped(u"NTP", allowed), 0);
    EXPECT_FALSE(allowed);
    allowed = true;
    ASSERT_EQ(rights->CanBeStarted(u"NTP", allowed), 0);
    EXPECT_FALSE(allowed);
    ASSERT_EQ(rights->CanBeStarted(u"Firewall", allowed), 0);
    EXPECT_TRUE(allowed);
    vul::IVulTaskManager::ErrorText error;
    // The policy names the task as NTP, and the lock must hold as well when the command addresses
    // it by its id.
    EXPECT_EQ(tasks->StopTask(u"17", error), oxa::errAccessDenied);
    EXPECT_EQ(tasks->StopTask(u"NTP", error), oxa::errAccessDenied);
    EXPECT_EQ(tasks->StartTask(u"12", error), 0);
    Json::Value none(Json::objectValue);
    none["cmd"] = "set-policy";
    // A null policy removes the lock. The same StopTask call then succeeds, which shows that the
    // policy alone was the reason for the refusal.
    none["policy"] = Json::Value();
    ASSERT_TRUE(service.Control(none)["ok"].asBool());
    EXPECT_EQ(tasks->StopTask(u"17", error), 0);
}

// Needs only the control channel, so no client is connected. The task list is first replaced by an
// empty one, which makes its return to two entries after the reset visible.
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
    // Each world has one thing wrong: an id used twice, a state of 8, too few counters, an
    // unusable rights format, an unusable answer, and a visibleTo that is text instead of a
    // number.
    const char* const worlds[] = {
        R"({"taskManager": {"tasks": [{"id": 2, "name": "A", "type": "ODS"}, {"id": 2, "name": "B", "type": "ODS"}]}})",
        R"({"taskManager": {"tasks": [{"id": 2, "name": "A", "type": "ODS", "state": 8}]}})",
        R"({"taskManager": {"odsCounters": [1, 2]}})",
        R"({"taskManager": {"rights": {"format": 1}}})",
        R"({"taskManager": {"answers": {"StartTask": "soon"}}})",
        R"({"taskManager": {"statistics": [{"name": "A", "visibleTo": "admins"}]}})",
    };
    for (const char* world : worlds) {
        WriteFile(dir.File("world.json"), world);
        // The executable is run directly because its exit code is what is tested. std::system
        // returns once the process has ended, and the error output is dropped to keep the test log
        // readable.
        const std::string command = std::string(MIVO_STANDIN_SERVICE_EXE) + " --socket " + dir.File("s.sock") +
                                    " --world " + dir.File("world.json") + " 2>/dev/null";
        const int status = std::system(command.c_str());
        // Only a normal exit with code 1 counts as a refusal; a crash or another code fails and
        // prints the world that caused it. WEXITSTATUS has a meaning only once WIFEXITED is true,
        // hence the order.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << world;
    }
}

}  // namespace
}  // namespace mivo::standin::testing
