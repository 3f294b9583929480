// The stand-in's journal and failure injection.
#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>
#include <json/reader.h>

#include "platform/app_core/journal.h"
#include "platform/app_core/root_locator.h"
#include "platform/app_core/tests/test_folder.h"
#include "platform/app_core/transport.h"

namespace app_core::standin {
namespace {

using testing::TestFolder;

// A malformed line is reported with its text but does not stop the test; an ASSERT would need a
// function returning void.
Json::Value Parse(const std::string& line) {
  Json::Value value;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  EXPECT_TRUE(reader->parse(line.data(), line.data() + line.size(), &value, &errors)) << line;
  return value;
}

TEST(StandinJournal, OneJsonLinePerCallWithItsArguments) {
  TestFolder folder;
  const std::string path = folder.File("journal.jsonl");
  ::setenv(kJournalVariable, path.c_str(), 1);
  Json::Value args(Json::objectValue);
  // The line break must be escaped in the journal: written raw it would split the entry, and Lines
  // would return more than two lines.
  args["text"] = "quote \" and line\nbreak, кириллица";
  Journal("First.Call", args);
  Journal("Second.Call");
  ::unsetenv(kJournalVariable);
  // The variable is gone by now, so the count of two below also shows that unsetting it stops the
  // writing within a running process.
  Journal("Not.Written");

  auto lines = TestFolder::Lines(path);
  ASSERT_EQ(lines.size(), 2u);
  Json::Value first = Parse(lines[0]);
  EXPECT_EQ(first["call"].asString(), "First.Call");
  EXPECT_EQ(first["args"]["text"].asString(), "quote \" and line\nbreak, кириллица");
  EXPECT_EQ(first["pid"].asInt(), ::getpid());
  Json::Value second = Parse(lines[1]);
  EXPECT_EQ(second["call"].asString(), "Second.Call");
  EXPECT_GT(second["seq"].asUInt64(), first["seq"].asUInt64());
}

// A setting is a comma-separated list of name=code pairs, the code in hex or signed decimal:
// -2147483595 is the 32-bit pattern 0x80000035. A.B and A.BC are tried both ways round, so a
// prefix match in either direction would fail. A code that is missing or no number injects
// nothing.
TEST(StandinJournal, FailuresAreInjectedByExactName) {
  struct Case {
    const char* setting;
    const char* call;
    bool injected;
    result_t code;
  } cases[] = {
      {"A.B=0x80000046", "A.B", true, OXA_RESULT(0x80000046)},
      {"X=1,A.B=-2147483595", "A.B", true, OXA_RESULT(0x80000035)},
      {"A.B=0x80000046", "A.BC", false, 0},
      {"A.BC=0x80000046", "A.B", false, 0},
      {"A.B=junk", "A.B", false, 0},
      {"A.B=", "A.B", false, 0},
      {"", "A.B", false, 0},
  };
  for (const Case& c : cases) {
    ::setenv(kFailVariable, c.setting, 1);
    result_t code = 0;
    EXPECT_EQ(InjectedFailure(c.call, code), c.injected) << c.setting;
    if (c.injected) {
      EXPECT_EQ(code, c.code) << c.setting;
    }
  }
  ::unsetenv(kFailVariable);
}

TEST(StandinRootLocator, ServesRegisteredObjectsAndInjectedFailures) {
  oxa::objptr_t<RootLocator> locator(new RootLocator, false);
  oxa::objptr_t<Transport> transport(new Transport, false);
  // The cast picks one of the object's two interfaces, since each base can have its own address.
  locator->Register(oxa::iidTransport, static_cast<oxa::ITransport*>(transport.get()));

  oxa::objptr_t<oxa::ITransport> first;
  ASSERT_EQ(locator->GetInterface(oxa::iidTransport, 0, first.Ref()), oxa::sOk);
  oxa::objptr_t<oxa::ITransportInitializer> initializer;
  EXPECT_EQ(first.QueryInterface(initializer), oxa::sOk);
  EXPECT_EQ(static_cast<void*>(static_cast<oxa::ITransportInitializer*>(transport.get())),
            static_cast<void*>(initializer.get()));

  // Starts non-null so that the check shows the failed lookup itself clearing the pointer.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(locator->GetInterface(oxa::iidTracer, 0, &out), oxa::errNotFound);
  EXPECT_EQ(out, nullptr);

  ::setenv(kFailVariable, "RootLocator.GetInterface:0xb807f8e2=0x80000045", 1);
  // The transport is still registered, so the refusal comes from the setting, whose name carries
  // the interface id after a colon.
  EXPECT_EQ(locator->GetInterface(oxa::iidTransport, 0, &out), oxa::errAccessDenied);
  EXPECT_EQ(out, nullptr);
  ::unsetenv(kFailVariable);

  locator->Clear();
  EXPECT_EQ(locator->GetInterface(oxa::iidTransport, 0, &out), oxa::errNotFound);
}

}  // namespace
}  // namespace app_core::standin
