// The bootstrap against small libraries in the place of the application-infrastructure library:
// the failure table, what it leaves to the caller, and the release-before-unload order.
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oxa/text.h"
#include "platform/loader_bootstrap/application_loader_bootstrap.h"

namespace {

using app_core::loader::IApplicationLoader;

// A file that cannot be opened gives an empty list, not an error, so a library that logged nothing
// and a missing log look the same.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Gives each test a fresh directory and a log path inside it. The path goes to the loaded test
// library through the environment, and the calls it logs there are compared as an ordered list.
class BootstrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and pattern holds the
    // real directory name afterwards. An unset or empty TMPDIR falls back to /tmp.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/bootstrap-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    m_log = m_dir + "/calls.log";
    ::setenv("FAKE_HOST_LOG", m_log.c_str(), 1);
  }
  // The log goes first because rmdir removes only an empty directory.
  void TearDown() override {
    ::unlink(m_log.c_str());
    ::rmdir(m_dir.c_str());
  }

  // What the program's entry does after the bootstrap: releases a loader, then closes the library.
  void Release(void* handle, IApplicationLoader* loader) {
    // The loader's code lives in the library, so it must be released while the library is still
    // mapped. After dlclose the call could jump into unmapped memory.
    if (loader) loader->Release();
    if (handle) {
      EXPECT_EQ(::dlclose(handle), 0);
    }
  }

  std::vector<std::string> Log() const { return ReadLines(m_log); }

  std::string m_dir;
  std::string m_log;
};

TEST_F(BootstrapTest, TheProductPathIsTheLibraryInTheProductLibraryFolder) {
  EXPECT_EQ(oxa::text::Utf16ToUtf8(vul::ApplicationLoaderPath(u"/opt/orvane/mivo/lib64/")),
            "/opt/orvane/mivo/lib64/libapp_core_legacy.so");
  EXPECT_EQ(oxa::text::Utf16ToUtf8(vul::ApplicationLoaderPath(u"/some/folder")), "/some/folder/libapp_core_legacy.so");
}

TEST_F(BootstrapTest, AMissingLibraryLeavesNoHandle) {
  void* handle = nullptr;
  IApplicationLoader* loader = nullptr;
  // The directory was just created and is empty, so dlopen fails before either output is written.
  EXPECT_EQ(vul::LoadApplicationLoader(oxa::text::CastToUtf16(m_dir.c_str()), &handle, &loader),
            OXA_RESULT(0x80010100));
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(loader, nullptr);
}

TEST_F(BootstrapTest, ALibraryWithoutTheEntryPointIsLeftToTheCallerToClose) {
  void* handle = nullptr;
  IApplicationLoader* loader = nullptr;
  // The empty u"" joins with the macro's narrow literal and makes the whole a UTF-16 literal.
  // dlopen succeeds here and dlsym fails, which gives the same code as a missing library, so only
  // the handle tells the caller that there is something to close.
  EXPECT_EQ(vul::LoadApplicationLoader(u"" FAKE_HOST_NO_ENTRY_DIR, &handle, &loader), OXA_RESULT(0x80010100));
  EXPECT_NE(handle, nullptr);
  EXPECT_EQ(loader, nullptr);
  Release(handle, loader);
}

// Each row breaks the chain one step later. Without a factory the log has no factory.Release line.
// In create_no_object the code 1 comes back with a null loader, and in create_fails_with_object a
// failure comes back with a loader to release, so a caller has to look at both the code and the
// pointer.
TEST_F(BootstrapTest, FailureTable) {
  struct Case {
    const char* mode;
    result_t result;
    bool loaderBack;
    std::vector<std::string> log;  // after the caller released the loader and closed the library
  } cases[] = {
      {"entry_fails", OXA_RESULT(0x8000005B), false, {"entry null 0x79470e9c", "unload"}},
      {"entry_no_factory", OXA_RESULT(0x80000071), false, {"entry null 0x79470e9c", "unload"}},
      {"create_fails",
       OXA_RESULT(0x80000045),
       false,
       {"entry null 0x79470e9c", "factory.CreateInstance null 0x8a2f6563", "factory.Release 0", "unload"}},
      {"create_no_object",
       1,
       false,
       {"entry null 0x79470e9c", "factory.CreateInstance null 0x8a2f6563", "factory.Release 0", "unload"}},
      {"create_fails_with_object",
       OXA_RESULT(0x80000063),
       true,
       {"entry null 0x79470e9c", "factory.CreateInstance null 0x8a2f6563", "factory.Release 0",
        "loader.Release 0", "unload"}},
  };
  // The log is deleted and the mode set before each load, so a row sees only its own lines.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ::unlink(m_log.c_str());
    ::setenv("FAKE_HOST_MODE", c.mode, 1);
    void* handle = nullptr;
    IApplicationLoader* loader = nullptr;
    EXPECT_EQ(vul::LoadApplicationLoader(u"" FAKE_HOST_DIR, &handle, &loader), c.result);
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(loader != nullptr, c.loaderBack);
    Release(handle, loader);
    // Read only after Release, since the loader.Release and unload lines are written during it.
    EXPECT_EQ(Log(), c.log);
  }
}

TEST_F(BootstrapTest, ANormalRunReleasesTheFactoryAtOnceAndTheLoaderBeforeTheUnload) {
  ::setenv("FAKE_HOST_MODE", "ok", 1);
  void* handle = nullptr;
  IApplicationLoader* loader = nullptr;
  // ASSERT rather than EXPECT, because the loader is dereferenced further down.
  ASSERT_EQ(vul::LoadApplicationLoader(u"" FAKE_HOST_DIR, &handle, &loader), oxa::sOk);
  ASSERT_NE(handle, nullptr);
  ASSERT_NE(loader, nullptr);
  // RTLD_NOW without RTLD_GLOBAL: the library's symbols stay out of the global scope.
  EXPECT_EQ(::dlsym(RTLD_DEFAULT, "oxaGetObjectFactory"), nullptr);

  int startFlags = 0;
  vul::SetStartFlag(startFlags);
  EXPECT_EQ(startFlags, 1);
  EXPECT_EQ(loader->RunApplication(nullptr, &startFlags, nullptr, nullptr, nullptr), 42);
  Release(handle, loader);
  EXPECT_EQ(Log(), (std::vector<std::string>{"entry null 0x79470e9c", "factory.CreateInstance null 0x8a2f6563",
                                             "factory.Release 0", "loader.RunApplication 1", "loader.Release 0",
                                             "unload"}));
}

// The program's entry reports a failed bootstrap with one line on the standard error stream and
// exit code 1; this is the line for a missing library.
void EntryWithoutLibrary(const std::string& folder) {
  void* handle = nullptr;
  IApplicationLoader* loader = nullptr;
  result_t result = vul::LoadApplicationLoader(oxa::text::CastToUtf16(folder.c_str()), &handle, &loader);
  // The second test catches a call that reports no failure yet hands back no loader, as in the
  // create_no_object row.
  if (OXA_FAILED(result) || !loader) {
    std::fprintf(stderr, "Cannot create application loader. Code: %x\n", static_cast<unsigned>(result));
    if (loader) loader->Release();
    if (handle) ::dlclose(handle);
    std::exit(1);
  }
  // A load that unexpectedly succeeds exits with 0, so the expected exit code of 1 fails the test.
  std::exit(0);
}

TEST_F(BootstrapTest, MissingLibraryMessage) {
  // EXPECT_EXIT runs the call in a child process, so std::exit ends only that child, and its
  // standard error is matched against the pattern.
  EXPECT_EXIT(EntryWithoutLibrary(m_dir), ::testing::ExitedWithCode(1),
              "^Cannot create application loader. Code: 80010100\n$");
}

}  // namespace
