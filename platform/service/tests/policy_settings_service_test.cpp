// The policy and application-settings services of the stand-in, over the real socket: what the
// world says, what the control channel changes, and the rights the service enforces.
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>

#include "oxa/any_struct.h"
#include "platform/include/localization/localization.h"
#include "platform/include/service/app_settings_handler.h"
#include "platform/include/service/policy_provider.h"
#include "platform/service/tests/service_harness.h"
#include "platform/service/world.h"
#include "vul_common/app_settings.h"
#include "vul_common/settings_change_list.h"
#include "vul_utils/event_filter.h"
#include "vul_utils/event_names.h"
#include "vul_utils/vul_policy.h"

namespace mivo::standin::testing {
namespace {

Json::Value Request(const std::string& cmd, const std::string& member, const Json::Value& value) {
    Json::Value request(Json::objectValue);
    request["cmd"] = cmd;
    request[member] = value;
    return request;
}

Json::Value Parse(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    return value;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

template <class I>
oxa::objptr_t<I> Get(Client& client) {
    oxa::objptr_t<I> out;
    EXPECT_EQ(client.locator->GetInterface(oxa::iid_of<I>, 0, out.Ref()), oxa::sOk);
    return out;
}

vul::settings::SettingsChangeList Changes(std::initializer_list<std::pair<const char*, const char*>> entries) {
    vul::settings::SettingsChangeList list;
    list.serid = vul::settings::AppSettings::SerId;
    for (const auto& entry : entries) list.entries.push_back({entry.first, entry.second});
    return list;
}

class PolicySettingsService : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.Running());
        ASSERT_EQ(client.connectResult, 0);
    }
    bool Control(const Json::Value& request) { return service.Control(request)["ok"].asBool(); }
    void SetRole(std::uint32_t role) { ASSERT_TRUE(Control(Request("set-role", "role", role))); }

    result_t Change(const vul::settings::SettingsChangeList& list, bool acceptTav, std::string* firstMessage = nullptr) {
        oxa::objptr_t<vul::IAppSettingsHandler> handler = Get<vul::IAppSettingsHandler>(client);
        oxa::types::vector_t<vul::TrMessage> messages;
        vul::SetAppSettingsOptions options;
        options.acceptTav = acceptTav;
        const result_t result = handler->SetAppSettings(list, messages, options);
        if (firstMessage) {
            *firstMessage = messages.empty() ? std::string() : vul::tr(messages);
        }
        return result;
    }
    std::int32_t UseTav() {
        oxa::any_struct_t holder;
        EXPECT_EQ(Get<vul::IAppSettingsHandler>(client)->GetAppSettings(holder), oxa::sOk);
        EXPECT_EQ(holder.serid(), vul::settings::AppSettings::SerId);
        return holder.empty() ? -1 : static_cast<const vul::settings::AppSettings*>(holder.get())->useTav;
    }

    TempDir dir;
    ServiceProcess service{dir, {"--journal", dir.File("journal.jsonl")}};
    Client client{service.Socket()};
};

TEST_F(PolicySettingsService, PolicyAsTheWorldSetsIt) {
    struct Case {
        const char* policy;
        result_t answer;
        std::int32_t type;
    };
    for (const Case& c : {Case{"null", OXA_RESULT(1), 0}, Case{R"({"type": 0})", oxa::sOk, 0},
                          Case{R"({"type": 3})", oxa::sOk, 3},
                          Case{R"({"type": 2, "answer": "0x8000004b"})", OXA_RESULT(0x8000004bu), 0}}) {
        SCOPED_TRACE(c.policy);
        ASSERT_TRUE(Control(Request("set-policy", "policy", Parse(c.policy))));
        vul::VulPolicy policy;
        EXPECT_EQ(Get<vul::IPolicyManager>(client)->GetPolicy(policy), c.answer);
        EXPECT_EQ(policy.PolicyType, c.type);
    }
    EXPECT_FALSE(Control(Request("set-policy", "policy", Parse(R"({"type": "x"})"))));
    EXPECT_FALSE(Control(Request("set-policy", "policy", Parse(R"({"locked": [1]})"))));
}

TEST_F(PolicySettingsService, TaskManagementRights) {
    bool local = false, group = true;
    auto provider = Get<vul::IPolicyProvider>(client);
    ASSERT_EQ(provider->GetTaskManagementRights(local, group), oxa::sOk);
    EXPECT_TRUE(local);
    EXPECT_FALSE(group) << "the defaults";
    ASSERT_TRUE(Control(Request("set-rights", "rights", Parse(R"({"local": false, "group": true})"))));
    ASSERT_EQ(provider->GetTaskManagementRights(local, group), oxa::sOk);
    EXPECT_FALSE(local);
    EXPECT_TRUE(group);
    ASSERT_TRUE(Control(Request("set-rights", "rights", Parse(R"({"answer": "0xad280003"})"))));
    local = group = true;
    EXPECT_EQ(provider->GetTaskManagementRights(local, group), OXA_RESULT(0xad280003u));
    EXPECT_TRUE(local && group) << "a failure leaves the flags";
    EXPECT_FALSE(Control(Request("set-rights", "rights", Parse(R"({"local": 1})"))));
}

TEST_F(PolicySettingsService, SettingsChangeAndTheJournalMasksValues) {
    SetRole(1);
    EXPECT_EQ(UseTav(), 0);
    std::string messages;
    EXPECT_EQ(Change(Changes({{"UseTAV", "Basic"}, {"TraceLevel", "Detailed"}}), true, &messages), oxa::sOk);
    EXPECT_EQ(messages, "The application settings have been changed.");
    EXPECT_EQ(UseTav(), 2);
    const Json::Value status = service.Control("status");
    EXPECT_EQ(status["world"]["settings"]["UseTAV"].asString(), "Basic");
    EXPECT_EQ(status["world"]["settings"]["TraceLevel"].asString(), "Detailed");

    ASSERT_TRUE(Control(Request("set-settings", "settings", Parse(R"({"UseTAV": "Extended"})"))));
    EXPECT_EQ(UseTav(), 1);
    EXPECT_FALSE(Control(Request("set-settings", "settings", Parse(R"({"UseTAV": "Maybe"})"))));
    EXPECT_FALSE(Control(Request("set-settings", "settings", Parse(R"({"Unknown": "1"})"))));
    EXPECT_EQ(UseTav(), 1) << "a refused control command changes nothing";

    // Values may carry credentials: the journal shows them masked, and shows nothing of the value
    // of a setting named like a password or a secret.
    Change(Changes({{"TraceLevel", "http://alice:secret@host:8080"}}), true);
    Change(Changes({{"ProxyPassword", "hunter2"}, {"Vault.Secret", "hun\rter2"}}), true);
    const Json::Value journal = service.Control("journal")["journal"];
    bool sawSecretNames = false;
    for (const Json::Value& entry : journal) {
        const std::string line = Json::writeString(Json::StreamWriterBuilder(), entry);
        EXPECT_EQ(line.find("secret@"), std::string::npos) << line;
        EXPECT_EQ(line.find("ter2"), std::string::npos) << line;
        if (entry["call"].asString() == "IAppSettingsHandler.SetAppSettings" &&
            entry["args"]["changes"][0]["name"].asString() == "ProxyPassword") {
            sawSecretNames = true;
            EXPECT_EQ(entry["args"]["changes"][0]["value"].asString(), "***");
            EXPECT_EQ(entry["args"]["changes"][1]["value"].asString(), "***");
        }
    }
    EXPECT_TRUE(sawSecretNames);
    const std::string file = ReadAll(dir.File("journal.jsonl"));
    EXPECT_NE(file.find("ProxyPassword"), std::string::npos);
    EXPECT_EQ(file.find("ter2"), std::string::npos);
}

// The journal masks setting values as the program's traces do: every secret on its own.
TEST_F(PolicySettingsService, TheJournalShowsNoSecretOfAnyValue) {
    SetRole(1);
    const std::pair<const char*, const char*> journaled[][2] = {
        {{"ApiToken", "s3c1"}, {"ApiToken", "***"}},
        {{"Proxy.Pass_word", "s3c 2"}, {"Proxy.Pass_word", "***"}},
        {{"Connection", "Host=h;Password=s3c3;Port=1"}, {"Connection", "Host=h;Password=***;Port=1"}},
        {{"Mirrors", "a:s3c4@h:1 b:s3c5@g:22"}, {"Mirrors", "a:***@h:1 b:***@g:22"}},
        {{"Proxy", "user:s3c6@"}, {"Proxy", "user:***@"}},
    };
    vul::settings::SettingsChangeList list = Changes({});
    for (const auto& row : journaled) list.entries.push_back({row[0].first, row[0].second});
    Change(list, true);
    const Json::Value journal = service.Control("journal")["journal"];
    ASSERT_TRUE(journal.isArray() && !journal.empty());
    const Json::Value changes = journal[journal.size() - 1]["args"]["changes"];
    ASSERT_EQ(changes.size(), std::size(journaled));
    for (Json::ArrayIndex i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i]["name"].asString(), journaled[i][1].first);
        EXPECT_EQ(changes[i]["value"].asString(), journaled[i][1].second);
    }
    EXPECT_EQ(ReadAll(dir.File("journal.jsonl")).find("s3c"), std::string::npos);
}

TEST_F(PolicySettingsService, TheServiceEnforcesRightsAndPolicy) {
    struct Case {
        const char* name;
        std::uint32_t role;
        const char* policy;
        std::vector<std::pair<const char*, const char*>> changes;
        bool acceptTav;
        result_t expected;
        const char* message;  // part of the rendered messages
    };
    const Case cases[] = {
        {"an auditor", 4, "null", {{"UseTAV", "Basic"}}, true, OXA_RESULT(0x80000045u), "right to change"},
        {"no role", 0, "null", {{"TraceLevel", "None"}}, true, OXA_RESULT(0x80000045u), "right to change"},
        {"a locked setting", 1, R"({"type": 1})", {{"UseTAV", "Basic"}}, true, OXA_RESULT(0xad280003u),
         "governed by a policy"},
        {"an unlocked setting under a policy", 1, R"({"type": 1})", {{"TraceLevel", "None"}}, true, oxa::sOk, ""},
        {"a setting the policy names", 2, R"({"type": 1, "locked": ["TraceLevel"]})", {{"TraceLevel", "None"}}, true,
         OXA_RESULT(0xad280003u), "'TraceLevel'"},
        {"an unknown setting", 1, "null", {{"NoSuchSetting", "1"}}, true, OXA_RESULT(0x2d280003u),
         "Unknown setting 'NoSuchSetting'"},
        {"a bad value", 1, "null", {{"UseTAV", ""}}, true, OXA_RESULT(0x2d280003u), "Invalid value"},
        {"no statement accepted", 2, "null", {{"UseTAV", "Extended"}}, false, OXA_RESULT(0xad280009u), ""},
        {"turning it off needs no statement", 2, "null", {{"UseTAV", "No"}}, false, oxa::sOk, "changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRole(c.role);
        ASSERT_TRUE(Control(Request("set-policy", "policy", Parse(c.policy))));
        vul::settings::SettingsChangeList list;
        list.serid = vul::settings::AppSettings::SerId;
        for (const auto& entry : c.changes) list.entries.push_back({entry.first, entry.second});
        const std::int32_t before = UseTav();
        std::string messages;
        EXPECT_EQ(Change(list, c.acceptTav, &messages), c.expected);
        EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
        if (c.expected != oxa::sOk) {
            EXPECT_EQ(UseTav(), before) << "nothing applied";
        }
    }
    // Another structure than the application settings.
    SetRole(1);
    vul::settings::SettingsChangeList other = Changes({{"UseTAV", "Basic"}});
    other.serid = 0x12345678u;
    EXPECT_EQ(Change(other, true), oxa::errInvalidArgument);
}

// Every change that the service applies, through the handler or the control channel, goes out as
// event 23; refused changes do not. Applied databases go out as event 28 with their date.
TEST_F(PolicySettingsService, AppliedChangesAreAnnounced) {
    SetRole(1);
    auto subscriber = client.Subscriber();
    oxa::objptr_t<RecordingReceiver> receiver;
    receiver.Attach(new RecordingReceiver(u"SupportInfoModel"));
    vul::EventFilter filter;
    filter.AddEventType(vul::types::EventName::ApplicationSettingsChanged);
    filter.AddEventType(vul::types::EventName::BasesApplied);
    std::optional<oxa::types::string16_t> errorText;
    ASSERT_EQ(subscriber->Subscribe(receiver.get(), filter, errorText), 0);

    ASSERT_EQ(Change(Changes({{"TraceLevel", "Detailed"}}), false), oxa::sOk);
    ASSERT_EQ(Change(Changes({{"NoSuchSetting", "1"}}), false), OXA_RESULT(0x2d280003u));
    Json::Value quiet = Request("set-settings", "settings", Parse(R"({"TraceLevel": "None"})"));
    quiet["event"] = false;
    ASSERT_TRUE(Control(quiet));
    ASSERT_TRUE(Control(Request("set-settings", "settings", Parse(R"({"UseTAV": "Basic"})"))));
    Json::Value bases(Json::objectValue);
    bases["cmd"] = "apply-bases";
    bases["releaseDate"] = Json::Int64(133444736000000000LL);
    ASSERT_EQ(service.Control(bases)["delivered"].asUInt(), 1u);

    ASSERT_TRUE(receiver->WaitForEvents(3));
    ASSERT_EQ(subscriber->Unsubscribe(receiver.get()), 0);
    const auto events = receiver->Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, vul::types::EventName::ApplicationSettingsChanged);
    EXPECT_EQ(events[1].type, vul::types::EventName::ApplicationSettingsChanged);
    EXPECT_EQ(events[2].type, vul::types::EventName::BasesApplied);
    const Json::Value appInfo = service.Control("status")["world"]["appInfo"];
    EXPECT_EQ(appInfo["basesState"].asUInt(), 1u);
    EXPECT_EQ(appInfo["basesReleaseDate"].asInt64(), 133444736000000000LL);
    bases["releaseDate"] = "yesterday";
    EXPECT_FALSE(Control(bases));
}

TEST_F(PolicySettingsService, ResetGoesBackToTheWorldFile) {
    SetRole(1);
    ASSERT_EQ(Change(Changes({{"UseTAV", "Basic"}}), true), oxa::sOk);
    ASSERT_TRUE(Control(Request("set-policy", "policy", Parse(R"({"type": 5})"))));
    ASSERT_TRUE(service.Control("reset")["ok"].asBool());
    EXPECT_EQ(UseTav(), 0);
    vul::VulPolicy policy;
    EXPECT_EQ(Get<vul::IPolicyManager>(client)->GetPolicy(policy), OXA_RESULT(1));
}

TEST(PolicySettingsWorldFile, StartingState) {
    TempDir dir;
    WriteFile(dir.File("world.json"),
              R"({"role": 1, "policy": {"type": 4, "locked": []}, "rights": {"group": true},)"
              R"( "settings": {"UseTAV": "Basic", "TraceMaxFileCount": 9}})");
    ServiceProcess service(dir, {"--world", dir.File("world.json")});
    ASSERT_TRUE(service.Running());
    Client client(service.Socket());
    vul::VulPolicy policy;
    EXPECT_EQ(Get<vul::IPolicyManager>(client)->GetPolicy(policy), oxa::sOk);
    EXPECT_EQ(policy.PolicyType, 4);
    const Json::Value world = service.Control("status")["world"];
    EXPECT_EQ(world["settings"]["UseTAV"].asString(), "Basic");
    EXPECT_EQ(world["settings"]["TraceMaxFileCount"].asInt(), 9);
    EXPECT_TRUE(world["rights"]["group"].asBool());
    EXPECT_TRUE(world["rights"]["local"].asBool());

    // A world file that the service cannot use: it names what is wrong.
    for (const char* text : {R"({"settings": {"UseTAV": "Sometimes"}})", R"({"settings": {"Colour": "Blue"}})",
                             R"({"policy": 3})", R"({"rights": {"group": "yes"}})",
                             R"({"settings": {"TraceFolder": 7}})", R"({"settingsReaders": "admins"})"}) {
        SCOPED_TRACE(text);
        WriteFile(dir.File("bad.json"), text);
        World world(dir.File("bad.json"), "");
        std::string error;
        EXPECT_FALSE(world.Load(error));
        EXPECT_FALSE(error.empty());
    }
}

// Who may read the settings, and the trace folder that the world keeps (no caller changes it).
TEST(PolicySettingsWorldFile, SettingsReadersAndTheTraceFolder) {
    TempDir dir;
    WriteFile(dir.File("world.json"),
              R"({"role": 1, "settingsReaders": 3, "settings": {"TraceFolder": "/var/log/elsewhere/"}})");
    ServiceProcess service(dir, {"--world", dir.File("world.json")});
    ASSERT_TRUE(service.Running());
    Client client(service.Socket());
    for (std::uint32_t role : {1u, 2u, 3u, 4u, 0u}) {
        SCOPED_TRACE(role);
        Json::Value set(Json::objectValue);
        set["cmd"] = "set-role";
        set["role"] = role;
        ASSERT_TRUE(service.Control(set)["ok"].asBool());
        oxa::any_struct_t holder;
        const result_t read = Get<vul::IAppSettingsHandler>(client)->GetAppSettings(holder);
        if (role & 3u) {
            ASSERT_EQ(read, oxa::sOk);
            const auto* settings = static_cast<const vul::settings::AppSettings*>(holder.get());
            EXPECT_TRUE(settings->traceFolder == u"/var/log/elsewhere/");
        } else {
            EXPECT_EQ(read, oxa::errAccessDenied);
            EXPECT_TRUE(holder.empty());
        }
    }
    const Json::Value world = service.Control("status")["world"];
    EXPECT_EQ(world["settingsReaders"].asUInt(), 3u);
    EXPECT_EQ(world["settings"]["TraceFolder"].asString(), "/var/log/elsewhere/");
    vul::settings::SettingsChangeList list = Changes({{"TraceFolder", "/tmp/"}});
    oxa::types::vector_t<vul::TrMessage> messages;
    vul::SetAppSettingsOptions options;
    Json::Value admin(Json::objectValue);
    admin["cmd"] = "set-role";
    admin["role"] = 1;
    ASSERT_TRUE(service.Control(admin)["ok"].asBool());
    EXPECT_EQ(Get<vul::IAppSettingsHandler>(client)->SetAppSettings(list, messages, options), OXA_RESULT(0x2d280003u));
}

}  // namespace
}  // namespace mivo::standin::testing
