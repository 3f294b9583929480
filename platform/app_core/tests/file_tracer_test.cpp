// The stand-in's file tracer: level filter, line form, files and rotation.
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "oxa/trace.h"
#include "platform/app_core/file_tracer.h"
#include "platform/app_core/tests/test_folder.h"

namespace app_core::standin {
namespace {

using testing::TestFolder;

// Builds a tracer on the test's own folder. The defaults leave size and count at 0, so a test that
// wants rotation passes both limits.
oxa::objptr_t<FileTracer> MakeTracer(const TestFolder& folder, std::uint32_t level, bool enabled = true,
                                      std::uint64_t maxFileSize = 0, std::int32_t maxFileCount = 0) {
  FileTracer::Config config;
  config.enabled = enabled;
  config.level = level;
  config.folder = folder.Path();
  config.filePrefix = "mivo-gui.4711.";
  // Yields the date and time, a number, the level and then the message, separated by tabs; the
  // patterns in the tests below rely on this order.
  config.linePrefix = "%Y.%m.%d %X\t%I\t%p\t";
  config.maxFileSize = maxFileSize;
  config.maxFileCount = maxFileCount;
  return oxa::objptr_t<FileTracer>(new FileTracer(config), false);
}

TEST(FileTracer, WritesTheLinesOfWantedLevelsOnly) {
  TestFolder folder;
  // Lower numbers are more important and the limit is inclusive: with 700, the messages at 300 and
  // 700 are written, while those at 800 and 1000 are dropped.
  auto tracer = MakeTracer(folder, 700);
  OXA_TRACE(tracer.get(), 300, "an error");
  OXA_TRACE(tracer.get(), 700, "important " << 42);
  OXA_TRACE(tracer.get(), 800, "ordinary information");
  OXA_TRACE(tracer.get(), 1000, "verbose");
  // Asserted rather than expected, because the next line indexes the first element.
  ASSERT_EQ(tracer->Files().size(), 1u);
  const std::string file = tracer->Files()[0];
  // The name keeps the prefix given, then the tracer's own part and ".log".
  EXPECT_TRUE(std::regex_match(file.substr(folder.Path().size() + 1), std::regex(R"(mivo-gui\.4711\.(.*)\.log)")))
      << file;
  auto lines = TestFolder::Lines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d\t\d+\t300\tan error)")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(.*\t700\timportant 42)"))) << lines[1];
}

TEST(FileTracer, DisabledOrLevelZeroWantsNothing) {
  // Two separate ways to switch tracing off: level 0 on an enabled tracer, and a usable level of
  // 800 on a disabled one.
  for (auto [level, enabled] : {std::pair<std::uint32_t, bool>{0, true}, {800, false}}) {
    TestFolder folder;
    auto tracer = MakeTracer(folder, level, enabled);
    char* buffer = nullptr;
    EXPECT_NE(tracer->PrepareMsg(300, &buffer, 512), oxa::sOk);
    EXPECT_EQ(buffer, nullptr);
    // Refusing a message must not leave an empty trace file behind either.
    EXPECT_TRUE(folder.Names().empty());
  }
}

TEST(FileTracer, GrowthKeepsWhatWasWritten) {
  TestFolder folder;
  auto tracer = MakeTracer(folder, 800);
  // Makes a message of 3010 characters with its start and end texts, far above the 512 asked for
  // in the test before, so the text has to survive buffer growth.
  const std::string longText(3000, 'x');
  OXA_TRACE(tracer.get(), 800, "start " << longText.c_str() << " end");
  auto lines = TestFolder::Lines(tracer->Files().at(0));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\t800\tstart " + longText + " end"), std::string::npos);
}

TEST(FileTracer, RotatesBySizeAndKeepsTheNewestFiles) {
  TestFolder folder;
  // At most 200 bytes per file and two files. Each line takes over 60 bytes with its prefix, so
  // ten lines exceed 600 bytes and cannot fit in two files; older ones have to go.
  auto tracer = MakeTracer(folder, 800, true, 200, 2);
  for (int i = 0; i < 10; ++i) OXA_TRACE(tracer.get(), 800, "line number " << i << " with some padding text");
  auto files = tracer->Files();
  EXPECT_EQ(files.size(), 2u);
  // Counts what is in the folder as well, since the tracer's own list could shrink while old files
  // stayed on disk.
  EXPECT_EQ(folder.Names().size(), 2u);
  // The newest file holds the last line.
  auto last = TestFolder::Lines(files.back());
  ASSERT_FALSE(last.empty());
  // The blank after the 9 ties the match to the whole number.
  EXPECT_NE(last.back().find("line number 9 "), std::string::npos);
}

TEST(FileTracer, AMissingTraceFolderIsCreated) {
  TestFolder parent;
  FileTracer::Config config;
  config.enabled = true;
  config.level = 800;
  // Names a subfolder of the test folder that nothing here creates, so the tracer has to do it.
  config.folder = parent.File("mivo-user-1000");
  config.filePrefix = "mivo-gui.1.";
  oxa::objptr_t<FileTracer> tracer(new FileTracer(config), false);
  OXA_TRACE(tracer.get(), 300, "first");
  ASSERT_EQ(tracer->Files().size(), 1u);
  // No line prefix was configured, so the line is the bare message.
  EXPECT_EQ(TestFolder::Lines(tracer->Files()[0]), (std::vector<std::string>{"first"}));
}

TEST(FileTracer, LinesFromSeveralThreadsStayWhole) {
  TestFolder folder;
  auto tracer = MakeTracer(folder, 800);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The index is captured by value because the loop changes it while the threads run; the tracer
    // outlives them, so a reference is enough.
    threads.emplace_back([&tracer, t] {
      for (int i = 0; i < 200; ++i) OXA_TRACE(tracer.get(), 800, "thread " << t << " line " << i << " end");
    });
  }
  // Joining first ensures that every line has been traced before the file is read.
  for (std::thread& thread : threads) thread.join();
  auto lines = TestFolder::Lines(tracer->Files().at(0));
  // 4 threads with 200 lines each give 800. The order between threads is left open; only the count
  // and the form of each line are checked.
  ASSERT_EQ(lines.size(), 800u);
  for (const std::string& line : lines)
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(.*\t800\tthread \d line \d+ end)"))) << line;
}

}  // namespace
}  // namespace app_core::standin
