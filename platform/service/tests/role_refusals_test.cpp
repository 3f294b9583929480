// What the service process lets a peer without a product role (a member of the group that the
// product denies) see: neither the stored events (they name users and the files they touched) nor
// the live ones, nor the backup storage, nor the statistics. An auditor, the least role there is,
// sees them all.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oxa/any_struct.h"
#include "platform/include/service/backup_manager.h"
#include "platform/include/service/event_storer.h"
#include "platform/include/service/task_manager.h"
#include "platform/service/tests/service_harness.h"
#include "platform/service/world.h"
#include "vul_utils/event_filter.h"

namespace mivo::standin::testing {
namespace {

// The world starts at role 0 and holds one stored event, one backup object, one task and one
// statistics record. Each call in LookingCalls therefore has something to bring back once it is
// allowed. Emptying one of these lists would make the auditor's round fail, since it expects a
// count other than zero.
const char* const kWorld = R"({"role": 0,
  "events": {"stored": [{"id": 1, "type": 6, "dangerLevel": 1, "initiator": 2, "date": 1700000000,
      "user": {"id": 1000, "name": "alice"},
      "fields": [{"field": 0, "kind": "string", "value": "/home/alice/secret.doc"}]}]},
  "backup": {"objects": [{"id": 1, "path": "/home/alice/eicar.com"}]},
  "taskManager": {"tasks": [{"id": 2, "name": "Scan_My_Computer", "type": "ODS", "state": 6}],
                  "statistics": [{"name": "Scan_My_Computer", "type": "ODS"}]}})";

// One call of a client, with what it brought back (events, objects or statistics).
struct Call {
    const char* name;  // as the journal names it
    // The count travels apart from the result code, so a call that is refused and still hands out
    // data shows up as a mismatch.
    std::function<result_t(Client&, std::size_t& got)> run;
};

// The names must match the journal's "call" strings letter for letter, because the test looks the
// entries up by them. The helper lambdas are captured by value: they are locals of this function
// and the returned calls outlive it.
std::vector<Call> LookingCalls() {
    auto storer = [](Client& client) {
        oxa::objptr_t<vul::IEventStorer> out;
        EXPECT_EQ(oxa::GetInterfaceFrom(client.locator.get(), out), 0);
        return out;
    };
    auto tasks = [](Client& client) {
        oxa::objptr_t<vul::IVulTaskManager> out;
        EXPECT_EQ(oxa::GetInterfaceFrom(client.locator.get(), out), 0);
        return out;
    };
    return {
        {"IEventStorer.Query",
         [storer](Client& client, std::size_t& got) {
             vul::QueryFilter query;
             query.orderBy = oxa::types::string16_t(u"EventID DESC");
             oxa::types::vector_t<vul::Event> events;
             std::optional<oxa::types::string16_t> errorText;
             const result_t result = storer(client)->Query(query, events, errorText);
             got = events.size();
             // Checked in both directions: with role 0 there is a failure and a text, with role 4
             // a success and no text.
             EXPECT_EQ(errorText.has_value(), OXA_FAILED(result)) << "a refusal gives its reason";
             return result;
         }},
        {"IVultBackupManager.Query",
         [](Client& client, std::size_t& got) {
             oxa::objptr_t<vul::IVultBackupManager> backup;
             EXPECT_EQ(oxa::GetInterfaceFrom(client.locator.get(), backup), 0);
             vul::BackupItems items;
             const result_t result = backup->Query(vul::QueryFilter(), items);
             got = items.size();
             return result;
         }},
        {"IVulTaskManager.GetStatistics",
         [tasks](Client& client, std::size_t& got) {
             oxa::types::vector_t<oxa::any_struct_t> statistics;
             vul::IVulTaskManager::ErrorText error;
             const result_t result = tasks(client)->GetStatistics(statistics, error);
             got = statistics.size();
             return result;
         }},
        {"IVulTaskManager.GetStatistic",
         [tasks](Client& client, std::size_t& got) {
             oxa::any_struct_t statistic;
             vul::IVulTaskManager::ErrorText error;
             const result_t result = tasks(client)->GetStatistic(u"Scan_My_Computer", statistic, error);
             // A single statistic has no size to report, so success counts as 1 and failure as 0,
             // which fits the same zero or not zero check as the lists.
             got = OXA_SUCCEEDED(result) ? 1 : 0;
             return result;
         }},
    };
}

class RoleRefusals : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir.File("world.json"), kWorld);
        // The world file has to exist before this line, because the service is given its path on
        // the command line.
        service = std::make_unique<ServiceProcess>(dir, std::vector<std::string>{"--world", dir.File("world.json")});
    }
    // The request carries no uid, so the role is not tied to one user. An ASSERT that fails here
    // leaves this helper only, not the test that called it.
    void SetRole(std::uint32_t role) {
        Json::Value request(Json::objectValue);
        request["cmd"] = "set-role";
        request["role"] = role;
        ASSERT_TRUE(service->Control(request)["ok"].asBool());
    }
    // The results of the journal's entries of the call, oldest first.
    std::vector<std::string> Journaled(const char* call) {
        std::vector<std::string> results;
        const Json::Value journal = service->Control("journal")["journal"];
        for (const Json::Value& entry : journal)
            if (entry["call"].asString() == call) results.push_back(entry["result"].asString());
        return results;
    }

    // Declared before the service so that it is destroyed after it: the process quits first, then
    // the folder with its socket is removed.
    TempDir dir;
    std::unique_ptr<ServiceProcess> service;
};

TEST_F(RoleRefusals, APeerWithoutARoleLooksAtNothingAnAuditorDoes) {
    struct Case {
        std::uint32_t role;
        result_t code;
    };
    // Role 0 must get errAccessDenied and a count of zero from each call; role 4 must get sOk and
    // a count above zero.
    for (const Case& c : {Case{0, oxa::errAccessDenied}, Case{4, oxa::sOk}}) {
        // Set before the client connects, so the whole round runs under one role.
        SetRole(c.role);
        Client client(service->Socket());
        ASSERT_EQ(client.connectResult, 0);
        for (const Call& call : LookingCalls()) {
            std::size_t got = 0;
            EXPECT_EQ(call.run(client, got), c.code) << call.name << ", role " << c.role;
            EXPECT_EQ(got != 0, c.code == oxa::sOk) << call.name << ", role " << c.role;
            // Must stop the test when nothing was journaled, because back() on an empty vector is
            // undefined.
            ASSERT_FALSE(Journaled(call.name).empty()) << call.name;
            // The journal is not cleared between the rounds. In the second one the list holds the
            // refusal of role 0 followed by the success of role 4, so the last entry is the one to
            // compare.
            EXPECT_EQ(Journaled(call.name).back(), HexCode(static_cast<std::uint32_t>(c.code))) << call.name;
        }
    }
}

// A refused subscription is not kept: nothing that the service publishes afterwards reaches it.
TEST_F(RoleRefusals, APeerWithoutARoleHearsNoLiveEvents) {
    // No SetRole is needed here: the world file already gives role 0.
    Client client(service->Socket());
    ASSERT_EQ(client.connectResult, 0);
    auto subscriber = client.Subscriber();
    ASSERT_TRUE(subscriber);
    oxa::objptr_t<RecordingReceiver> refused;
    refused.Attach(new RecordingReceiver(u"PopupEventsModel"));
    std::optional<oxa::types::string16_t> errorText;
    EXPECT_EQ(subscriber->Subscribe(refused.get(), vul::EventFilter(), errorText), oxa::errAccessDenied);
    EXPECT_TRUE(errorText);
    EXPECT_EQ(Journaled("IEventSubscriber.Subscribe"), std::vector<std::string>{"0x80000045"});
    EXPECT_EQ(service->Control("status")["subscriptions"].size(), 0u);

    // The same user given a role hears the next event; the refused receiver still hears nothing.
    SetRole(4);
    // A second receiver keeps the counts apart: an event seen by the first one could only come
    // from the refused subscription.
    oxa::objptr_t<RecordingReceiver> heard;
    heard.Attach(new RecordingReceiver(u"AppInfoModel"));
    // Same connection and same subscriber as the refused attempt, so the new role has to count for
    // a connection that is already open.
    ASSERT_EQ(subscriber->Subscribe(heard.get(), vul::EventFilter(), errorText), 0);
    Json::Value emit(Json::objectValue);
    emit["cmd"] = "emit";
    emit["event"] = EventJson(50, 6);
    const Json::Value answer = service->Control(emit);
    ASSERT_TRUE(answer["ok"].asBool());
    // This counts deliveries, not events: had the refused subscription been kept, one event would
    // give 2.
    EXPECT_EQ(answer["delivered"].asUInt(), 1u);
    ASSERT_TRUE(heard->WaitForEvents(1));
    EXPECT_EQ(subscriber->Unsubscribe(heard.get()), 0);
    EXPECT_EQ(refused->Count(), 0u);
}

}  // namespace
}  // namespace mivo::standin::testing
