#include "vul_common/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "oxa/exception.h"
#include "oxa/result.h"
#include "oxa/text.h"
#include "vul_common/tests/test_support.h"

namespace {

using vul::testing::ReadFile;
using vul::testing::TempDir;
using vul::testing::WriteFile;
using vul::tools::LockFile;

struct ThrownFailure {
    result_t code = 0;
    std::string message;
};

template <class F>
ThrownFailure CatchFailure(F&& f)
{
    ThrownFailure failure;
    try {
        f();
        ADD_FAILURE() << "no exception";
    } catch (const oxa::CheckResultFailedException& e) {
        failure.code = e.GetCode();
        failure.message = oxa::text::Utf16ToUtf8(e.GetMessage());
    }
    return failure;
}

class LockFileTest : public testing::Test {
protected:
    TempDir temp;
    const std::string path = temp / ".mivo-gui-test.pid";
};

TEST_F(LockFileTest, FirstInstanceHoldsTheLockAndWritesItsPid)
{
    {
        LockFile lock(path, false);
        EXPECT_TRUE(lock.locked);
        EXPECT_GE(lock.fd, 0);
        EXPECT_EQ(lock.path, path);
        EXPECT_EQ(ReadFile(path), std::to_string(::getpid()));  // no line end
        EXPECT_EQ(lock.GetPid(), ::getpid());

        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0077, 0u);
    }
    struct stat status {};
    EXPECT_NE(::stat(path.c_str(), &status), 0) << "the holder removes the file";
}

TEST_F(LockFileTest, SecondInstanceIsRefusedOrBuiltUnlocked)
{
    LockFile first(path, false);
    ASSERT_TRUE(first.locked);

    const ThrownFailure failure = CatchFailure([&] { LockFile second(path, false); });
    EXPECT_EQ(failure.code, oxa::errAlreadyDone);
    EXPECT_EQ(failure.message, "Another instance of this program is already running");

    {
        LockFile second(path, true);
        EXPECT_FALSE(second.locked);
        EXPECT_GE(second.fd, 0);
        EXPECT_EQ(second.GetPid(), ::getpid());
    }
    // Destroying the object that does not hold the lock neither removes nor unlocks the file.
    EXPECT_EQ(ReadFile(path), std::to_string(::getpid()));
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

TEST_F(LockFileTest, StaleFileIsTakenOver)
{
    WriteFile(path, "999999999\nleft over");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    LockFile lock(path, false);
    EXPECT_TRUE(lock.locked);
    EXPECT_EQ(ReadFile(path), std::to_string(::getpid()));
}

TEST_F(LockFileTest, SymbolicLinkInItsPlaceIsRefused)
{
    const std::string target = temp / "victim";
    WriteFile(target, "precious");
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);

    const ThrownFailure failure = CatchFailure([&] { LockFile lock(path, true); });
    EXPECT_EQ(failure.code, oxa::errUnspecified);
    EXPECT_EQ(failure.message.rfind("Could not open pid: " + path + ": ", 0), 0u) << failure.message;
    EXPECT_EQ(ReadFile(target), "precious");

    // A dangling link must not create its target either.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    const std::string missing = temp / "created-through-link";
    ASSERT_EQ(::symlink(missing.c_str(), path.c_str()), 0);
    CatchFailure([&] { LockFile lock(path, true); });
    struct stat status {};
    EXPECT_NE(::stat(missing.c_str(), &status), 0);
}

TEST_F(LockFileTest, FileOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file to another user";
    WriteFile(path, "12345");
    ASSERT_EQ(::chown(path.c_str(), 4242, 4242), 0);

    const ThrownFailure failure = CatchFailure([&] { LockFile lock(path, true); });
    EXPECT_EQ(failure.code, oxa::errUnspecified);
    EXPECT_NE(failure.message.find("owned by user 4242"), std::string::npos) << failure.message;
    EXPECT_EQ(ReadFile(path), "12345");
}

TEST_F(LockFileTest, SomethingElseThanARegularFileIsRefused)
{
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const ThrownFailure fifo = CatchFailure([&] { LockFile lock(path, true); });
    EXPECT_NE(fifo.message.find("not a regular file"), std::string::npos) << fifo.message;

    const std::string folder = temp / "folder.pid";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const ThrownFailure dir = CatchFailure([&] { LockFile lock(folder, true); });
    EXPECT_EQ(dir.code, oxa::errUnspecified);
    EXPECT_EQ(dir.message.rfind("Could not open pid: " + folder + ": ", 0), 0u) << dir.message;
}

TEST_F(LockFileTest, MissingFolderGivesTheOpenError)
{
    const std::string missing = temp / "missing/lock.pid";
    const ThrownFailure failure = CatchFailure([&] { LockFile lock(missing, true); });
    EXPECT_EQ(failure.code, oxa::errUnspecified);
    EXPECT_EQ(failure.message, "Could not open pid: " + missing + ": " + vul::tools::GetErrorText(ENOENT));
}

// The holder keeps the lock while the file's text is replaced, as another program might leave it.
class HeldLockContents : public LockFileTest {
protected:
    void SetUp() override
    {
        holder = std::make_unique<LockFile>(path, false);
        ASSERT_TRUE(holder->locked);
    }
    void SetContents(const std::string& text) { WriteFile(path, text); }

    std::unique_ptr<LockFile> holder;
};

TEST_F(HeldLockContents, GetPidParsesLikeStoi)
{
    LockFile second(path, true);
    SetContents("4711abc\nmore");
    EXPECT_EQ(second.GetPid(), 4711);
    SetContents("  -1");
    EXPECT_EQ(second.GetPid(), -1);

    SetContents("");
    EXPECT_THROW(second.GetPid(), std::invalid_argument);
    SetContents("abc");
    EXPECT_THROW(second.GetPid(), std::invalid_argument);
    SetContents("99999999999");
    EXPECT_THROW(second.GetPid(), std::out_of_range);

    SetContents("123");
    errno = EDOM;
    EXPECT_EQ(second.GetPid(), 123);
    EXPECT_EQ(errno, EDOM);
}

TEST_F(HeldLockContents, OnlyAPositiveNumberIsSignalled)
{
    LockFile second(path, true);
    ASSERT_FALSE(second.locked);

    // Signal 0 only probes, so a wrong decision cannot hurt anything while the test runs.
    const char* const refused[] = {"", "garbage", "0", "-1", "-0", "+5", " 42", "42abc", "4294967297",
                                   "99999999999999999999999"};
    for (const char* text : refused) {
        SetContents(text);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(vul::tools::NotifyRunningInstance(second, 0, out, err), 1) << text;
        EXPECT_EQ(out.str(), "") << text;
        EXPECT_EQ(err.str().rfind("Another instance holds the lock " + path + " but cannot be signalled: ", 0), 0u)
            << err.str();
    }
}

TEST_F(HeldLockContents, RunningInstanceIsNotified)
{
    LockFile second(path, true);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(vul::tools::NotifyRunningInstance(second, 0, out, err), 0);
    EXPECT_EQ(out.str(), "Already running instance with pid " + std::to_string(::getpid()) + " has been notified\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(HeldLockContents, ProcessThatIsGoneDoesNotRespond)
{
    LockFile second(path, true);
    SetContents("2147483647");  // above any pid_max
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(vul::tools::NotifyRunningInstance(second, 0, out, err), 1);
    EXPECT_EQ(err.str(), "Another instance with pid 2147483647 is already running but not responding: " +
                             vul::tools::GetErrorText(ESRCH) + "\n");
}

TEST_F(HeldLockContents, FileReplacedBySymbolicLinkIsNotRead)
{
    LockFile second(path, true);
    const std::string other = temp / "other";
    WriteFile(other, "4711");
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::symlink(other.c_str(), path.c_str()), 0);

    std::string problem;
    EXPECT_FALSE(second.GetHolderPid(problem));
    EXPECT_NE(problem.find("Cannot reopen " + path), std::string::npos) << problem;
    EXPECT_THROW(second.GetPid(), oxa::CheckResultFailedException);
}

TEST(LockFilePath, CarriesTheUserId)
{
    EXPECT_EQ(vul::tools::MakeLockFilePath(1000), "/tmp/.mivo-gui-1000.pid");
    EXPECT_EQ(vul::tools::MakeLockFilePath(0), "/tmp/.mivo-gui-0.pid");
}

TEST(GetErrorText, SystemText)
{
    EXPECT_EQ(vul::tools::GetErrorText(ENOENT), "No such file or directory");
}

}  // namespace
