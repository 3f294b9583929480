// The checks of command arguments: what passes, and the message of what does not.
#include "remote_actions/argument_validators.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/include/localization/localization.h"
#include "platform/include/localization/message_ids.h"
#include "remote_actions/command_exceptions.h"
#include "vul_utils/event_text_writer.h"
#include "vul_utils/translated_message.h"

namespace {

using namespace vul::remote_actions;

std::string Tr(vul::Msg id) { return vul::TranslationInnards::Tr(id, 0); }

class ArgumentValidators : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("LC_ALL", "en_US.UTF-8", 1); }
};

// The message of the exception E that f throws; "" when it passes.
template <class E, class F>
std::string Refusal(F f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return std::string();
}

TEST_F(ArgumentValidators, Identifiers) {
  for (const char* good : {"a", "_", "Scan_My_Computer", "x1", "_9", "ABC_def_123"})
    EXPECT_EQ(Refusal<InvalidSyntaxException>([&] { ValidateIdentifier(good); }), "") << good;
  for (const char* bad : {"", "1abc", "9", "a-b", "a b", " a", "a.b", "a\tb"})
    EXPECT_EQ(Refusal<InvalidSyntaxException>([&] { ValidateIdentifier(bad); }), Tr(vul::msg::kInvalidIdentifier))
        << "'" << bad << "'";
}

TEST_F(ArgumentValidators, TaskIdentifiers) {
  struct Case {
    std::string id;
    vul::Msg refusal;  // 0: passes
  };
  const Case cases[] = {
      {"Scan_My_Computer", 0},
      {"", 0},
      {"x0001", 0},
      {"7", 0},
      {"1234567890123456789", 0},                          // 19 digits
      {"12345678901234567890", vul::msg::kTaskIdTooLong},  // 20 digits
      {"12345678901234567890abc", vul::msg::kTaskIdTooLong},
      {"99999999999999999999999999", vul::msg::kTaskIdTooLong},
      {"0", vul::msg::kTaskIdLeadingZero},
      {"0123", vul::msg::kTaskIdLeadingZero},
      {"00000000000000000000", vul::msg::kTaskIdTooLong},
      {"1a", vul::msg::kTaskIdNotNumeric},
      {"12 3", vul::msg::kTaskIdNotNumeric},
      {"0x1", vul::msg::kTaskIdNotNumeric},
      {"1234567890123456789x", vul::msg::kTaskIdNotNumeric},  // the 20th character is looked at
  };
  for (const Case& c : cases)
    EXPECT_EQ(Refusal<InvalidTaskIdentifierException>([&] { ValidateTaskIdentifier(c.id.c_str()); }),
              c.refusal ? Tr(c.refusal) : std::string())
        << c.id;
  EXPECT_NO_THROW(ValidateTaskIdentifier(nullptr));
}

TEST_F(ArgumentValidators, StartsWithNonZeroDigit) {
  for (const char16_t* text : {u"1", u"5abc", u"9", u"123"})
    EXPECT_TRUE(StartsWithNonZeroDigit(oxa::types::string16_t(text)));
  for (const char16_t* text : {u"", u"0", u"012", u"a1", u" 1", u"\x0661"})
    EXPECT_FALSE(StartsWithNonZeroDigit(oxa::types::string16_t(text)));
}

TEST_F(ArgumentValidators, UserRoles) {
  EXPECT_EQ(UserRoleTable().size(), 3u);
  struct Case {
    const char* name;
    std::int32_t role;
  };
  for (const Case& c : {Case{"admin", 1}, Case{"ADMIN", 1}, Case{"aDmIn", 1}, Case{"user", 2}, Case{"User", 2},
                        Case{"audit", 4}, Case{"AUDIT", 4}})
    EXPECT_EQ(ParseUserRole(c.name), c.role) << c.name;
  for (const char* bad : {"", "administrator", "admin ", "users", "auditor", "root"})
    EXPECT_EQ(Refusal<InvalidSyntaxException>([&] { ParseUserRole(bad); }),
              vul::trFormat(vul::msg::kInvalidUserRole, 0, std::string(bad)))
        << bad;
  EXPECT_NE(Refusal<InvalidSyntaxException>([] { ParseUserRole("administrator"); }).find("'administrator'"),
            std::string::npos);
}

TEST_F(ArgumentValidators, OutputFiles) {
  char pattern[] = "/tmp/mivo-output-file-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string path = dir + "/out.txt";
  std::ofstream(path) << "old contents";
  {
    std::ofstream out = OpenOutputFile(path.c_str());
    EXPECT_TRUE(out.is_open());
    EXPECT_EQ(out.exceptions(), std::ios::failbit | std::ios::badbit);
  }
  EXPECT_EQ(std::filesystem::file_size(path), 0u) << "opened with truncation";

  const std::string missing = dir + "/no/such/folder/out.txt";
  const std::string message = Refusal<InvalidPathException>([&] { OpenOutputFile(missing.c_str()); });
  EXPECT_EQ(message, vul::trFormat(vul::msg::kCannotOpenOutputFile, 0, missing.c_str()));
  EXPECT_NE(message.find(missing), std::string::npos);
  EXPECT_EQ(Refusal<InvalidPathException>([&] { OpenOutputFile(dir.c_str()); }),
            vul::trFormat(vul::msg::kCannotOpenOutputFile, 0, dir.c_str()));
  EXPECT_EQ(Refusal<InvalidPathException>([] { OpenOutputFile(nullptr); }),
            vul::trFormat(vul::msg::kCannotOpenOutputFile, 0, static_cast<const char*>(nullptr)));
  std::filesystem::remove_all(dir);
}

TEST_F(ArgumentValidators, RussianMessages) {
  ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
  const std::string message = Refusal<InvalidSyntaxException>([] { ParseUserRole("boss"); });
  EXPECT_NE(message.find("«boss»"), std::string::npos) << message;
  EXPECT_EQ(Refusal<InvalidTaskIdentifierException>([] { ValidateTaskIdentifier("0"); }),
            Tr(vul::msg::kTaskIdLeadingZero));
  EXPECT_NE(Tr(vul::msg::kTaskIdLeadingZero).find("идентификатор"), std::string::npos);
}

TEST_F(ArgumentValidators, EventOutputIsTheLineForm) {
  vul::Event event;
  event.id = 42;
  std::ostringstream viaOperator, viaWriter;
  viaOperator << event;
  vul::tools::WriteEvent(event, vul::tools::EventTextLines, viaWriter);
  EXPECT_EQ(viaOperator.str(), viaWriter.str());
  EXPECT_FALSE(viaOperator.str().empty());
}

}  // namespace
