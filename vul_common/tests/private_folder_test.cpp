// Per-user folders below the shared parents, as several users start the program one after another.
#include "vul_common/private_folder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "oxa/text.h"
#include "vul_common/app_settings.h"
#include "vul_common/crash_dump_settings.h"
#include "vul_common/tests/test_support.h"
#include "vul_common/trace_settings.h"

namespace {

using vul::testing::TempDir;

// World-writable with the sticky bit: a user may create an entry here but can't remove or rename
// one that another user owns.
constexpr mode_t kShared = 01777;

class SharedParentsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so nothing below has to check for
        // root again.
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to start the program as two users";
        // The children run under other uids and need search permission on this directory to reach
        // the two parents below it.
        ASSERT_EQ(::chmod(temp.Path().c_str(), 0755), 0);
        for (const std::string& parent : {TraceParent(), DumpParent()}) {
            ASSERT_EQ(::mkdir(parent.c_str(), 0755), 0);
            // The mode given to mkdir is reduced by the caller's umask, so the shared bits are set
            // in a separate step.
            ASSERT_EQ(::chmod(parent.c_str(), kShared), 0);
        }
    }
    std::string TraceParent() const { return temp / "traces-user/"; }
    std::string DumpParent() const { return temp / "dumps-user/"; }

    // What the start-up does for a user: its file-creation mask, the crash-dump record and the
    // trace record; the exit code is 0 when both got their folder.
    int StartAs(uid_t uid) const
    {
        // A root process that calls setuid can't return to root, so every start gets its own
        // process and the test itself stays root to inspect the result.
        const pid_t child = ::fork();
        if (child == 0) {
            // The group goes first, because after setuid the process no longer has the right to
            // change it. Code 10 lies outside the 0 to 3 that the folder checks can give.
            if (::setgid(uid) != 0 || ::setuid(uid) != 0)
                ::_exit(10);
            ::umask(077);
            vul::loader::CrashDumpSettings dumps;
            vul::loader::CrashDumpPaths paths;
            paths.commonFolder = temp / "dumps/";
            paths.perUserParent = DumpParent();
            vul::loader::FillCrashDumpSettings(dumps, uid, "/opt/orvane/mivo/libexec/mivo-gui", paths);
            vul::settings::AppSettings app;
            app.traceLevel = 2;
            app.traceFolder = oxa::text::Cast<oxa::types::string16_t>(TraceParent() + std::to_string(uid));
            // The exit code combines two bits: 1 for a missing dump folder and 2 for a disabled
            // file trace, so 3 means both failed.
            const vul::loader::TraceSettings traces(app, "mivo-gui", nullptr, TraceParent());
            ::_exit((dumps.dumpFolder.empty() ? 1 : 0) | (traces.fileTrace->enabled ? 0 : 2));
        }
        int status = 0;
        // A child killed by a signal has no exit code; -1 keeps a crash from passing as 0.
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    TempDir temp;
};

TEST_F(SharedParentsTest, EveryUserGetsAPrivateFolderAndTheParentsStayShared)
{
    // User 4202 meets the parents as 4201 left them. Checking them after each start shows whether
    // a start changed their mode or owner.
    for (const uid_t uid : {4201u, 4202u}) {
        EXPECT_EQ(StartAs(uid), 0) << "user " << uid;
        for (const std::string& parent : {TraceParent(), DumpParent()}) {
            // lstat doesn't follow links, so a symbolic link in place of the folder fails the
            // directory check.
            struct stat status {};
            ASSERT_EQ(::lstat((parent + std::to_string(uid)).c_str(), &status), 0) << parent << uid;
            EXPECT_TRUE(S_ISDIR(status.st_mode));
            EXPECT_EQ(status.st_uid, uid);
            EXPECT_EQ(status.st_mode & 07777, 0700u);
            ASSERT_EQ(::stat(parent.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, kShared) << parent;
            EXPECT_EQ(status.st_uid, 0u) << parent;
        }
    }
}

}  // namespace
