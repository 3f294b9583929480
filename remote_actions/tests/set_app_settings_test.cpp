// The set-application-settings action: the action object's life, the settings it takes from the
// caller or a file, and how the service's answers come back.
#include "remote_actions/set_app_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "oxa/object.h"
#include "oxa/text.h"
#include "oxa/testing/counting_allocator.h"
#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/recording_tracer.h"
#include "platform/include/localization/localization.h"
#include "platform/include/localization/message_ids.h"
#include "remote_actions/tests/fake_app_settings_handler.h"
#include "vul_utils/translated_message.h"

namespace {

using oxa::objptr_t;
using vul::remote_actions::ActionInvalidResultException;
using vul::remote_actions::CommandException;
using vul::remote_actions::IAction;
using vul::remote_actions::InternalOxaException;
using vul::remote_actions::InvalidSettingsException;
using vul::remote_actions::SetAppSettings;
using vul::remote_actions::SettingsBlockedByPolicyException;
using vul::remote_actions::TavNotAcceptedException;
using vul::settings::SettingsChangeList;

std::string Tr(vul::Msg id) { return vul::TranslationInnards::Tr(id, 0); }

SettingsChangeList ListOf(std::initializer_list<std::pair<const char*, const char*>> entries) {
  SettingsChangeList list;
  for (const auto& entry : entries) list.entries.push_back({entry.first, entry.second});
  return list;
}

class SetAppSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The message texts and the statement path follow the interface language.
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    m_moduleCount = oxa::GetModuleObjectCount();
    m_localSl->Register<oxa::IAllocator>(m_allocator.get());
    m_localSl->Register<oxa::ITracer>(m_tracer.get());
    m_serviceSl->Register<vul::IAppSettingsHandler>(&m_handler);
    char pattern[] = "/tmp/mivo-set-app-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    m_serviceSl->Clear();
    EXPECT_EQ(m_handler.RefCount(), 0u) << "the handler is released on every path";
    EXPECT_EQ(oxa::GetModuleObjectCount(), m_moduleCount);
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }

  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = m_dir + "/" + name;
    std::ofstream(path) << text;
    return path;
  }

  // A configured action, as CreateSetAppSettings makes it.
  objptr_t<IAction> Make(const std::string& file, SettingsChangeList list = {}, bool json = false,
                         bool acceptTav = false) {
    objptr_t<IAction> action;
    vul::remote_actions::CreateSetAppSettings(action, m_localSl.get(), file.c_str(), acceptTav, std::move(list),
                                              json);
    return action;
  }
  vul::CommandResult Exec(const objptr_t<IAction>& action) { return action->Exec(m_serviceSl.get()); }

  // The message of the command exception E that Exec throws.
  template <class E>
  std::string ExecThrows(const objptr_t<IAction>& action) {
    try {
      Exec(action);
    } catch (const E& e) {
      return e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "another exception: " << e.what();
      return std::string();
    }
    ADD_FAILURE() << "no exception";
    return std::string();
  }

  bool Traced(const std::string& text) const {
    for (const std::string& line : m_tracer->Texts())
      if (line == text) return true;
    return false;
  }

  std::int32_t m_moduleCount = 0;
  objptr_t<oxa::testing::CountingAllocator> m_allocator = oxa::testing::CountingAllocator::Create();
  objptr_t<oxa::testing::RecordingTracer> m_tracer = oxa::testing::RecordingTracer::Create();
  objptr_t<oxa::testing::MapServiceLocator> m_localSl = oxa::testing::MapServiceLocator::Create();
  objptr_t<oxa::testing::MapServiceLocator> m_serviceSl = oxa::testing::MapServiceLocator::Create();
  mivo_test::FakeAppSettingsHandler m_handler;
  std::string m_dir;
};

// ---------------------------------------------------------------- the action object

TEST_F(SetAppSettingsTest, InterfaceQueryAndLastRelease) {
  objptr_t<IAction> action = Make("", ListOf({{"UseTAV", "Basic"}}));
  void* out = nullptr;
  ASSERT_EQ(action->QueryInterface(0, &out), oxa::sOk);
  EXPECT_EQ(out, static_cast<oxa::IObject*>(action.get()));
  EXPECT_EQ(action->AddRef(), 3u) << "the query added one reference";
  action->Release();
  action->Release();
  ASSERT_EQ(action->QueryInterface(vul::remote_actions::iidAction, &out), oxa::sOk);
  EXPECT_EQ(out, action.get());
  action->Release();
  out = &out;
  EXPECT_EQ(action->QueryInterface(oxa::iidAllocator, &out), oxa::errInterfaceNotSupported);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(action->AddRef(), 2u) << "a refused query leaves the count";
  action->Release();
  EXPECT_EQ(action->Cancel(), oxa::sOk);
  EXPECT_TRUE(action->NeedsService());

  EXPECT_EQ(oxa::GetModuleObjectCount(), m_moduleCount + 1);
  const std::size_t liveBefore = m_allocator->LiveBlocks();
  EXPECT_EQ(action.Detach()->Release(), 0u);
  EXPECT_EQ(oxa::GetModuleObjectCount(), m_moduleCount);
  EXPECT_LT(m_allocator->LiveBlocks(), liveBefore) << "the block went back to the allocator";
}

TEST_F(SetAppSettingsTest, CreationFailuresBecomeInternalOxaException) {
  struct Case {
    const char* name;
    oxa::iid_t refused;
    result_t code;
  };
  for (const Case& c : {Case{"no allocator", oxa::iidAllocator, OXA_RESULT(0x8000004Cu)},
                        Case{"no tracer", oxa::iidTracer, OXA_RESULT(0x80000001u)}}) {
    SCOPED_TRACE(c.name);
    objptr_t<oxa::testing::MapServiceLocator> localSl = oxa::testing::MapServiceLocator::Create();
    localSl->Register<oxa::IAllocator>(m_allocator.get());
    localSl->Register<oxa::ITracer>(m_tracer.get());
    localSl->FailInterface(c.refused, c.code);
    try {
      objptr_t<IAction> action;
      vul::remote_actions::CreateSetAppSettings(action, localSl.get(), "", false, ListOf({{"UseTAV", "Basic"}}),
                                                false);
      ADD_FAILURE() << "no exception";
    } catch (const InternalOxaException& e) {
      EXPECT_STREQ(e.what(), "Cannot create instance");
      EXPECT_EQ(e.GetCode(), c.code);
    }
  }
  m_allocator->FailAfter(0);
  try {
    Make("", ListOf({{"UseTAV", "Basic"}}));
    ADD_FAILURE() << "no exception";
  } catch (const InternalOxaException& e) {
    EXPECT_STREQ(e.what(), "Cannot create instance");
    EXPECT_EQ(e.GetCode(), OXA_RESULT(0x80000041u));
  }
  m_allocator->StopFailing();
}

TEST_F(SetAppSettingsTest, SettersTraceAndMoveTheList) {
  SettingsChangeList list = ListOf({{"UseTAV", "Basic"}, {"TraceLevel", "Detailed"}});
  list.serid = 0x1234;
  list.fromSettingsText = true;
  list.reserved = true;
  list.extraItems.emplace();
  objptr_t<IAction> action;
  vul::remote_actions::CreateSetAppSettings(action, m_localSl.get(), std::string("/x\0/y", 5).c_str(), true,
                                            std::move(list), true);
  const auto& self = static_cast<const SetAppSettings&>(*action);
  EXPECT_EQ(self.GetFile(), vul::NativePath("/x"));
  EXPECT_TRUE(self.GetAcceptTav());
  EXPECT_TRUE(self.IsJson());
  EXPECT_EQ(self.GetSettings().entries.size(), 2u);
  EXPECT_EQ(self.GetSettings().serid, 0x1234u);
  EXPECT_TRUE(self.GetSettings().extraItems.has_value());
  EXPECT_TRUE(self.GetSettings().fromSettingsText && self.GetSettings().reserved);
  // The caller keeps its id and flags, without entries or a second list.
  EXPECT_EQ(list.serid, 0x1234u);
  EXPECT_TRUE(list.entries.empty());
  EXPECT_FALSE(list.extraItems.has_value());
  EXPECT_TRUE(list.fromSettingsText);
  for (const char* line : {"vul::remote_actions::SetAppSettings::SetAppSettings(oxa::IServiceLocator*)",
                           "void vul::remote_actions::SetAppSettings::SetFile(const string&)",
                           "void vul::remote_actions::SetAppSettings::SetAcceptTav(bool)",
                           "void vul::remote_actions::SetAppSettings::SetSettings(vul::settings::SettingsChangeList&&)"})
    EXPECT_TRUE(Traced(line)) << line;
}

// ---------------------------------------------------------------- settings from the caller

TEST_F(SetAppSettingsTest, TheCallersListGoesToTheService) {
  objptr_t<IAction> action = Make("", ListOf({{"UseTAV", "Basic"}}), /*json, without a file*/ true, true);
  const vul::CommandResult result = Exec(action);
  EXPECT_EQ(result.code, oxa::sOk);
  ASSERT_EQ(m_handler.calls, 1);
  const SettingsChangeList& sent = *m_handler.lastChanges;
  EXPECT_EQ(sent.serid, 0x6009A125u);
  ASSERT_EQ(sent.entries.size(), 1u);
  EXPECT_EQ(sent.entries[0].first, oxa::types::string8_t("UseTAV"));
  EXPECT_EQ(sent.entries[0].second, oxa::types::string8_t("Basic"));
  EXPECT_FALSE(sent.fromSettingsText);
  EXPECT_EQ(m_handler.lastOptions->mode, 1u);
  EXPECT_FALSE(m_handler.lastOptions->comment.has_value());
  EXPECT_TRUE(m_handler.lastOptions->acceptTav);
  EXPECT_TRUE(m_handler.messagesWereEmpty);
  EXPECT_TRUE(Traced("virtual vul::CommandResult vul::remote_actions::SetAppSettings::Exec(oxa::IServiceLocator*)"));
  EXPECT_TRUE(Traced("UseTAV : Basic"));
  EXPECT_TRUE(Traced("Calling AppSettingsHandler::SetAppSettings:\n"));
}

TEST_F(SetAppSettingsTest, NothingToChange) {
  objptr_t<IAction> action = Make("");
  EXPECT_EQ(ExecThrows<InvalidSettingsException>(action), Tr(vul::msg::kNoSettingsSpecified));
  EXPECT_EQ(m_handler.calls, 0) << "the service is not asked";

  SettingsChangeList onlySecondList;
  onlySecondList.extraItems.emplace();
  action = Make("", std::move(onlySecondList));
  EXPECT_EQ(Exec(action).code, oxa::sOk);
  EXPECT_EQ(m_handler.calls, 1);
}

TEST_F(SetAppSettingsTest, TracedEntriesHideCredentials) {
  objptr_t<IAction> action = Make("", ListOf({{"Proxy", "http://alice:secret@proxy.example:3128"},
                                              {"ProxyPassword", "hunter2"},
                                              {"Vault.Secret", "hun\rter2"},
                                              {"Login.passwd", "p@ss:hunter2"}}));
  Exec(action);
  for (const std::string& line : m_tracer->Texts()) {
    EXPECT_EQ(line.find("secret@"), std::string::npos) << line;
    EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
    EXPECT_EQ(line.find("ter2"), std::string::npos) << line;
  }
  EXPECT_TRUE(Traced("ProxyPassword : ***"));
  EXPECT_TRUE(Traced("Vault.Secret : ***"));
  ASSERT_EQ(m_handler.lastChanges->entries.size(), 4u);
  EXPECT_EQ(m_handler.lastChanges->entries[0].second,
            oxa::types::string8_t("http://alice:secret@proxy.example:3128"))
      << "only the trace is masked";
  EXPECT_EQ(m_handler.lastChanges->entries[2].second, oxa::types::string8_t("hun\rter2"));
}

TEST_F(SetAppSettingsTest, NoHandlerAtTheService) {
  m_serviceSl->FailInterface(vul::iidAppSettingsHandler, OXA_RESULT(0x80000001u));
  objptr_t<IAction> action = Make("", ListOf({{"UseTAV", "Basic"}}));
  try {
    Exec(action);
    ADD_FAILURE() << "no exception";
  } catch (const oxa::CheckResultFailedException& e) {
    EXPECT_EQ(e.GetCode(), OXA_RESULT(0x80000001u));
    EXPECT_STREQ(e.GetFile(), "remote_actions/set_app_settings");
    EXPECT_EQ(oxa::text::Utf16ToUtf8(e.GetMessage()), "Cannot get interface IAppSettingsHandler");
  }
}

// ---------------------------------------------------------------- settings files

TEST_F(SetAppSettingsTest, SettingsFromIniAndJsonFiles) {
  struct Case {
    const char* name;
    const char* text;
    bool json;
    std::size_t entries;
  };
  for (const Case& c : {Case{"ini", "[Settings]\nUseTAV=Basic\nTraceLevel=Detailed\n", false, 2},
                        Case{"json", R"({"UseTAV": "Basic", "TraceLevel": "Detailed"})", true, 2},
                        Case{"empty ini", "", false, 0},
                        Case{"empty json", "{}", true, 0}}) {
    SCOPED_TRACE(c.name);
    m_handler.calls = 0;
    objptr_t<IAction> action = Make(WriteFile(c.name, c.text), {}, c.json);
    EXPECT_EQ(Exec(action).code, oxa::sOk);
    ASSERT_EQ(m_handler.calls, 1) << "a file that reads as an empty list still goes to the service";
    const SettingsChangeList& sent = *m_handler.lastChanges;
    EXPECT_EQ(sent.serid, 0x6009A125u);
    EXPECT_TRUE(sent.fromSettingsText);
    ASSERT_EQ(sent.entries.size(), c.entries);
    if (c.entries) {
      bool sawTav = false;
      for (const auto& entry : sent.entries)
        if (std::string(entry.first.c_str()).find("UseTAV") != std::string::npos)
          sawTav = entry.second == oxa::types::string8_t("Basic");
      EXPECT_TRUE(sawTav);
    }
  }
}

TEST_F(SetAppSettingsTest, MalformedFilesAreRefusedWithTheirPath) {
  for (bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "ini");
    const std::string path = WriteFile(json ? "bad.json" : "bad.ini", json ? "{\"UseTAV\": " : "no key value\n");
    objptr_t<IAction> action = Make(path, {}, json);
    const std::string message = ExecThrows<InvalidSettingsException>(action);
    EXPECT_EQ(message, vul::trFormat(vul::msg::kCannotReadSettingsFile, 0, path));
    EXPECT_NE(message.find(path), std::string::npos);
  }
  EXPECT_EQ(m_handler.calls, 0);
}

TEST_F(SetAppSettingsTest, OnlyRegularFilesAreRead) {
  const std::string regular = WriteFile("settings.ini", "UseTAV=Basic\n");
  const std::string link = m_dir + "/link.ini";
  ASSERT_EQ(::symlink(regular.c_str(), link.c_str()), 0);
  for (const std::string& path : {m_dir, link, m_dir + "/missing.ini", m_dir + "/missing/settings.ini",
                                  std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    objptr_t<IAction> action = Make(path);
    EXPECT_EQ(ExecThrows<InvalidSettingsException>(action), Tr(vul::msg::kSettingsFileNotFound));
  }
  EXPECT_EQ(m_handler.calls, 0);
}

TEST_F(SetAppSettingsTest, ALongPathIsWalked) {
  // Folders of 200 characters each, made one below the other, until the path passes 4095 bytes.
  const std::string component(200, 'd');
  std::string path = m_dir;
  int dir = ::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  while (path.size() <= 4200) {
    ASSERT_EQ(::mkdirat(dir, component.c_str(), 0700), 0);
    const int next = ::openat(dir, component.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(dir);
    ASSERT_GE(next, 0);
    dir = next;
    path += "/" + component;
  }
  for (const auto& file :
       {std::make_pair("settings.ini", "UseTAV=Basic\n"), std::make_pair("settings.json", R"({"UseTAV": "Basic"})")}) {
    const int fd = ::openat(dir, file.first, O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    const std::string text = file.second;
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
  }
  ::close(dir);
  ASSERT_GT(path.size() + sizeof("/settings.ini"), 4096u);

  for (bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "ini");
    m_handler.calls = 0;
    objptr_t<IAction> action = Make(path + (json ? "/settings.json" : "/settings.ini"), {}, json);
    EXPECT_EQ(Exec(action).code, oxa::sOk);
    ASSERT_EQ(m_handler.calls, 1);
    ASSERT_EQ(m_handler.lastChanges->entries.size(), 1u) << "the file is read through the walk as well";
    EXPECT_EQ(m_handler.lastChanges->entries[0].second, oxa::types::string8_t("Basic"));
  }
}

TEST_F(SetAppSettingsTest, AFileThatCannotBeReadIsRefusedAndNothingIsSent) {
  // Read as no lines, the file would send an empty list that replaces the settings.
  std::vector<std::string> paths = {"/proc/self/mem"};  // a regular file whose first bytes cannot be read
  const std::string unreadable = WriteFile("unreadable.ini", "UseTAV=Basic\n");
  ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
  if (::geteuid() != 0) paths.push_back(unreadable);  // the superuser reads it all the same
  for (bool json : {false, true}) {
    for (const std::string& path : paths) {
      SCOPED_TRACE(path + (json ? " as JSON" : " as INI"));
      objptr_t<IAction> action = Make(path, {}, json);
      EXPECT_EQ(ExecThrows<InvalidSettingsException>(action),
                vul::trFormat(vul::msg::kCannotReadSettingsFile, 0, path));
    }
  }
  EXPECT_EQ(m_handler.calls, 0);
}

// ---------------------------------------------------------------- the service's answers

TEST_F(SetAppSettingsTest, AnswersThatComeBackAsTheResult) {
  struct Case {
    const char* name;
    result_t answer;
  };
  for (const Case& c : {Case{"success", oxa::sOk}, Case{"success class", OXA_RESULT(0x00000001u)},
                        Case{"other failure", OXA_RESULT(0x80000040u)}}) {
    SCOPED_TRACE(c.name);
    m_handler.answer = c.answer;
    m_handler.answerMessages = {vul::TrMessage::FromId(vul::msg::kSettingsChanged),
                                vul::TrMessage::FromText("second message")};
    objptr_t<IAction> action = Make("", ListOf({{"UseTAV", "Basic"}}));
    const vul::CommandResult result = Exec(action);
    EXPECT_EQ(result.code, c.answer);
    EXPECT_EQ(result.text, Tr(vul::msg::kSettingsChanged) + "\nsecond message");
    EXPECT_TRUE(Traced("Calling AppSettingsHandler::SetAppSettings:\n" + result.text));
  }
}

TEST_F(SetAppSettingsTest, AnswersThatBecomeCommandExceptions) {
  oxa::types::vector_t<vul::TrMessage> blocked;
  blocked.push_back(vul::TrMessage::FromId(vul::msg::kSettingBlockedByPolicy, {vul::TrMessage::FromText("UseTAV")}));
  const std::string blockedText = vul::tr(blocked);
  ASSERT_NE(blockedText.find("UseTAV"), std::string::npos);

  m_handler.answerMessages = {blocked[0]};
  m_handler.answer = OXA_RESULT(0x2d280003u);
  EXPECT_EQ(ExecThrows<InvalidSettingsException>(Make("", ListOf({{"UseTAV", "Basic"}}))), blockedText);
  m_handler.answer = OXA_RESULT(0xad280003u);
  EXPECT_EQ(ExecThrows<SettingsBlockedByPolicyException>(Make("", ListOf({{"UseTAV", "Basic"}}))), blockedText);

  m_handler.answer = OXA_RESULT(0x80000045u);
  try {
    Exec(Make("", ListOf({{"UseTAV", "Basic"}})));
    ADD_FAILURE() << "no exception";
  } catch (const ActionInvalidResultException& e) {
    EXPECT_EQ(e.GetCode(), OXA_RESULT(0x80000045u));
    EXPECT_STREQ(e.what(), "The operation failed with result code -2147483579.");
  }

  m_handler.answer = OXA_RESULT(0xad280009u);
  EXPECT_EQ(ExecThrows<TavNotAcceptedException>(Make("", ListOf({{"UseTAV", "Basic"}}))),
            "To change this setting, you must accept the TAV Statement. The statement is in the file "
            "/opt/orvane/mivo/doc/tav_license.en.");
}

TEST_F(SetAppSettingsTest, TheStatementPathFollowsTheInterfaceLanguage) {
  ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
  ASSERT_EQ(vul::GetLanguage(), "ru");
  m_handler.answer = OXA_RESULT(0xad280009u);
  const std::string message = ExecThrows<TavNotAcceptedException>(Make("", ListOf({{"UseTAV", "Basic"}})));
  EXPECT_EQ(message, vul::trFormat(vul::msg::kTavStatementNotAccepted, 0,
                                   std::string("/opt/orvane/mivo/doc/tav_license.ru")));
  EXPECT_NE(message.find("Положение о TAV"), std::string::npos);
  EXPECT_NE(message.find("/opt/orvane/mivo/doc/tav_license.ru"), std::string::npos);
}

TEST(CommandExceptions, WhatIsTheMessage) {
  const std::string text = "Ошибка: \"x\" %1%";
  EXPECT_EQ(CommandException(text).what(), text);
  EXPECT_EQ(InvalidSettingsException(text).what(), text);
  EXPECT_EQ(ActionInvalidResultException(text, -1).what(), text);
  const CommandException& base = TavNotAcceptedException(text);
  EXPECT_EQ(base.what(), text);
}

}  // namespace
