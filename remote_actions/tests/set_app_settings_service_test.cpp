// The set-application-settings action against the stand-in service over its socket: settings from
// INI and JSON files reach the service's settings, and the service's refusals (the user's rights,
// a policy, unknown settings, the statement) come back as command exceptions with their texts.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "oxa/testing/counting_allocator.h"
#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/recording_tracer.h"
#include "platform/service/tests/service_harness.h"
#include "remote_actions/set_app_settings.h"

namespace {

using mivo::standin::testing::Client;
using mivo::standin::testing::ServiceProcess;
using mivo::standin::testing::TempDir;
using namespace vul::remote_actions;

Json::Value Request(const std::string& cmd, const std::string& member, const Json::Value& value) {
  Json::Value request(Json::objectValue);
  request["cmd"] = cmd;
  request[member] = value;
  return request;
}

class SetAppSettingsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    ASSERT_TRUE(service.Running());
    ASSERT_EQ(client.connectResult, 0);
    m_localSl->Register<oxa::IAllocator>(m_allocator.get());
    m_localSl->Register<oxa::ITracer>(m_tracer.get());
    SetRole(1);
  }
  void SetRole(std::uint32_t role) {
    ASSERT_TRUE(service.Control(Request("set-role", "role", role))["ok"].asBool());
  }
  void SetPolicy(int type) {
    Json::Value policy(Json::objectValue);
    policy["type"] = type;
    ASSERT_TRUE(service.Control(Request("set-policy", "policy", policy))["ok"].asBool());
  }
  std::string File(const std::string& name, const std::string& text) {
    std::ofstream(dir.File(name)) << text;
    return dir.File(name);
  }
  vul::CommandResult Run(const std::string& file, bool json, bool acceptTav = true) {
    oxa::objptr_t<IAction> action;
    CreateSetAppSettings(action, m_localSl.get(), file.c_str(), acceptTav, {}, json);
    return action->Exec(client.locator.get());
  }
  template <class E>
  std::string Refusal(const std::string& file, bool json, bool acceptTav = true) {
    try {
      Run(file, json, acceptTav);
    } catch (const E& e) {
      return e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "another exception: " << e.what();
      return std::string();
    }
    ADD_FAILURE() << "no exception";
    return std::string();
  }
  Json::Value Settings() { return service.Control("status")["world"]["settings"]; }

  TempDir dir;
  ServiceProcess service{dir};
  Client client{service.Socket()};
  oxa::objptr_t<oxa::testing::CountingAllocator> m_allocator = oxa::testing::CountingAllocator::Create();
  oxa::objptr_t<oxa::testing::RecordingTracer> m_tracer = oxa::testing::RecordingTracer::Create();
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_localSl = oxa::testing::MapServiceLocator::Create();
};

TEST_F(SetAppSettingsServiceTest, IniAndJsonFilesChangeTheServicesSettings) {
  const vul::CommandResult ini = Run(File("settings.ini", "UseTAV=Basic\nTraceLevel=Detailed\n"), false);
  EXPECT_EQ(ini.code, oxa::sOk);
  EXPECT_EQ(ini.text, "The application settings have been changed.");
  EXPECT_EQ(Settings()["UseTAV"].asString(), "Basic");
  EXPECT_EQ(Settings()["TraceLevel"].asString(), "Detailed");

  const vul::CommandResult json = Run(File("settings.json", R"({"UseTAV": "No", "TraceMaxFileCount": "7"})"), true);
  EXPECT_EQ(json.code, oxa::sOk);
  EXPECT_EQ(Settings()["UseTAV"].asString(), "No");
  EXPECT_EQ(Settings()["TraceMaxFileCount"].asInt(), 7);
}

TEST_F(SetAppSettingsServiceTest, MalformedAndMissingFilesNeverReachTheService) {
  EXPECT_EQ(Refusal<InvalidSettingsException>(dir.File("missing.ini"), false),
            "The settings file does not exist or is not a regular file.");
  const std::string bad = File("bad.json", "{\"UseTAV\": ");
  EXPECT_EQ(Refusal<InvalidSettingsException>(bad, true), "Cannot read settings from file '" + bad + "'.");
  const Json::Value journal = service.Control("journal")["journal"];
  for (const Json::Value& entry : journal) EXPECT_NE(entry["call"].asString(), "IAppSettingsHandler.SetAppSettings");
}

TEST_F(SetAppSettingsServiceTest, TheServicesRefusals) {
  const std::string tav = File("tav.ini", "UseTAV=Extended\n");
  SetRole(4);
  try {
    Run(tav, false);
    ADD_FAILURE() << "no exception";
  } catch (const ActionInvalidResultException& e) {
    EXPECT_EQ(e.GetCode(), OXA_RESULT(0x80000045u));
    EXPECT_STREQ(e.what(), "The operation failed with result code -2147483579.");
  }
  SetRole(1);
  SetPolicy(1);
  EXPECT_EQ(Refusal<SettingsBlockedByPolicyException>(tav, false),
            "The setting 'UseTAV' is governed by a policy and cannot be changed.");
  ASSERT_TRUE(service.Control(Request("set-policy", "policy", Json::Value()))["ok"].asBool());
  EXPECT_EQ(Refusal<TavNotAcceptedException>(tav, false, /*acceptTav*/ false),
            "To change this setting, you must accept the TAV Statement. The statement is in the file "
            "/opt/orvane/mivo/doc/tav_license.en.");
  EXPECT_EQ(Refusal<InvalidSettingsException>(File("unknown.ini", "Colour=Blue\n"), false),
            "Unknown setting 'Colour'.");
  EXPECT_EQ(Settings()["UseTAV"].asString(), "No") << "nothing was applied";
}

}  // namespace
