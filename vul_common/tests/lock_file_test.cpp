/*
 * Checks that one instance per user holds a lock file, that a second one finds it and can signal
 * it, and that nothing foreign at the lock's path is used or changed. LockFile is tested first:
 * taking the lock, refusing it, and reading the holder's number. Then come NotifyRunningInstance,
 * which uses that number, and TakeInstanceLock, which moves to a folder of the user's own when the
 * usual place is blocked. Most tests play both instances in one process, which works because flock
 * ties a lock to the opened file and not to the process.
 */
#include "vul_common/lock_file.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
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

extern "C" char** environ;

// What a check needs from the caught exception, copied out so that it outlives the handler. The
// code stays 0 when nothing was thrown.
struct ThrownFailure {
    result_t code = 0;
    std::string message;
    std::string file;
};

// Runs the action and expects the framework's exception. Without one the test is marked as failed
// but goes on with an empty record. An exception of another type is not caught here.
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
        failure.file = e.GetFile();
    }
    return failure;
}

// path is built from temp and must stay declared after it, as members are initialised in that
// order.
class LockFileTest : public testing::Test {
protected:
    TempDir temp;
    const std::string path = temp / ".mivo-gui-test.pid";
};

TEST_F(LockFileTest, FirstInstanceHoldsTheLockAndWritesItsPid)
{
    {
        // The inner block ends the holder's life, so that the check after it sees what the
        // destructor leaves behind.
        LockFile lock(path, false);
        EXPECT_TRUE(lock.locked);
        EXPECT_GE(lock.fd, 0);
        EXPECT_EQ(lock.path, path);
        EXPECT_EQ(ReadFile(path), std::to_string(::getpid()));  // no line end
        EXPECT_EQ(lock.GetPid(), ::getpid());

        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        // 0077 covers the rights of group and others; none of them may be set.
        EXPECT_EQ(status.st_mode & 0077, 0u);
    }
    struct stat status {};
    EXPECT_NE(::stat(path.c_str(), &status), 0) << "the holder removes the file";
}

TEST_F(LockFileTest, SecondInstanceIsRefusedOrBuiltUnlocked)
{
    // Both objects live in one process but open the file separately, so the second meets the first
    // one's lock just as another process would.
    LockFile first(path, false);
    ASSERT_TRUE(first.locked);

    const ThrownFailure failure = CatchFailure([&] { LockFile second(path, false); });
    EXPECT_EQ(failure.code, oxa::errAlreadyDone);
    EXPECT_EQ(failure.message, "Another instance of this program is already running");

    {
        // With true, a held lock gives an object that is merely not locked. Its descriptor is open
        // and serves to read the holder's number.
        LockFile second(path, true);
        EXPECT_FALSE(second.locked);
        EXPECT_GE(second.fd, 0);
        EXPECT_EQ(second.GetPid(), ::getpid());
    }
    // Destroying the object that does not hold the lock neither removes nor unlocks the file.
    EXPECT_EQ(ReadFile(path), std::to_string(::getpid()));
    // A fresh open is independent of the first object, so the refused flock shows that the lock is
    // still held.
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

TEST_F(LockFileTest, StaleFileIsTakenOver)
{
    // The old text is longer than a process number. Comparing the whole file afterwards shows that
    // the rest was cut off and not just overwritten at the start.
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

    // Even with true, which tolerates a held lock, this must throw: the flag excuses only another
    // instance.
    const ThrownFailure failure = CatchFailure([&] { LockFile lock(path, true); });
    EXPECT_EQ(failure.code, oxa::errUnspecified);
    // rfind with position 0 tests whether the text begins with the prefix; the system's own reason
    // follows it.
    EXPECT_EQ(failure.message.rfind("Could not open pid: " + path + ": ", 0), 0u) << failure.message;
    EXPECT_EQ(ReadFile(target), "precious");

    // A dangling link must not create its target either.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    // Opening with creation through a dangling link would make the file it points to, so that file
    // must still be missing afterwards.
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
    // Given away after writing, so that the content is in place and can be compared once the lock
    // has been refused.
    ASSERT_EQ(::chown(path.c_str(), 4242, 4242), 0);

    const ThrownFailure failure = CatchFailure([&] { LockFile lock(path, true); });
    EXPECT_EQ(failure.code, oxa::errUnspecified);
    EXPECT_NE(failure.message.find("owned by user 4242"), std::string::npos) << failure.message;
    EXPECT_EQ(ReadFile(path), "12345");
}

TEST_F(LockFileTest, SomethingElseThanARegularFileIsRefused)
{
    // Opening a FIFO can wait for the other end, so a blocking open would show up as a hanging
    // test. The refusal names the file type.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const ThrownFailure fifo = CatchFailure([&] { LockFile lock(path, true); });
    EXPECT_NE(fifo.message.find("not a regular file"), std::string::npos) << fifo.message;

    const std::string folder = temp / "folder.pid";
    // A folder is refused with the open error, a different message from the FIFO's.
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
    // The whole message is compared here, so this is the test that fixes its form: prefix, path,
    // then the system's text for the error.
    EXPECT_EQ(failure.message, "Could not open pid: " + missing + ": " + vul::tools::GetErrorText(ENOENT));
}

TEST_F(LockFileTest, FailuresNameTheUnitNotTheBuildPath) {
    const std::string missing = temp / "missing/lock.pid";
    LockFile holder(path, false);
    // Three ways to fail: the open, the held lock, and reading the number after the file is gone.
    // The last one removes the file and so must stay last, as the second needs the held file at
    // its path.
    const std::function<void()> failures[] = {
        [&] { LockFile lock(missing, true); },
        [&] { LockFile second(path, false); },
        [&] {
            LockFile second(path, true);
            ::unlink(path.c_str());
            second.GetPid();
        },
    };
    for (const auto& failure : failures)
        EXPECT_EQ(CatchFailure(failure).file, "vul_common/export/vul_common/lock_file");
}

// The GUI starts other programs (a browser for a help link). When the GUI then ends without
// unlocking (a crash), such a program must not keep the lock, or no GUI could start until it ends.
TEST_F(LockFileTest, ProgramStartedMeanwhileDoesNotKeepTheLock) {
    // The pipe carries the started program's process number from the child to the test, which has
    // no other way to learn it.
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t gui = ::fork();
    if (gui == 0) {
        LockFile lock(path, false);
        char sleepName[] = "sleep";
        char seconds[] = "600";
        char* const argv[] = {sleepName, seconds, nullptr};
        // Stays -1, or is set back to it, when the lock or the start fails; the test recognises
        // that by the check for a positive number.
        pid_t program = -1;
        // posix_spawnp returns once the program runs: it holds what it inherited.
        if (!lock.locked || ::posix_spawnp(&program, "sleep", nullptr, nullptr, argv, environ) != 0) program = -1;
        (void)!::write(started[1], &program, sizeof program);
        ::_exit(0);  // without the destructor
    }
    ::close(started[1]);
    // The write end is closed on this side first. Otherwise a child that died without writing
    // would leave the read waiting for ever.
    pid_t program = -1;
    ASSERT_EQ(::read(started[0], &program, sizeof program), static_cast<ssize_t>(sizeof program));
    ::close(started[0]);
    int status = 0;
    // Waits until the lock's owner is gone, so that only the started program could still hold the
    // lock.
    ASSERT_EQ(::waitpid(gui, &status, 0), gui);
    ASSERT_GT(program, 0);

    {
        // A flock lasts until the last copy of its descriptor is closed. If the program had
        // inherited one, this object would be unlocked. The check does not end the test, so the
        // program is still killed below.
        LockFile next(path, true);
        EXPECT_TRUE(next.locked) << "the started program keeps the lock";
    }
    ::kill(program, SIGKILL);
}

// The holder keeps the lock while the file's text is replaced, as another program might leave it.
class HeldLockContents : public LockFileTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so each test can rely on a
        // held lock.
        holder = std::make_unique<LockFile>(path, false);
        ASSERT_TRUE(holder->locked);
    }
    void SetContents(const std::string& text) { WriteFile(path, text); }

    // Destroyed before the base class's temp, so the holder can still remove its file while the
    // folder exists.
    std::unique_ptr<LockFile> holder;
};

TEST_F(HeldLockContents, GetPidParsesLikeStoi)
{
    LockFile second(path, true);
    // Leading blanks and a sign are accepted and the number ends at the first other character, so
    // this gives 4711. Text without a number and a number beyond int throw two different
    // exceptions.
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
    // Set to a value that parsing would not produce, to show that the caller's errno survives a
    // successful call.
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
    // The holder is this very process, so the number in the file is its own and the probe finds it
    // alive.
    EXPECT_EQ(vul::tools::NotifyRunningInstance(second, 0, out, err), 0);
    EXPECT_EQ(out.str(), "Already running instance with pid " + std::to_string(::getpid()) + " has been notified\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(HeldLockContents, ProcessThatIsGoneDoesNotRespond)
{
    LockFile second(path, true);
    // The largest 32-bit int passes the number check, so the failure comes from the signal itself
    // and gets the message about not responding.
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
    // Holds a number that would parse, so reading through the link would succeed and be noticed.
    WriteFile(other, "4711");
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::symlink(other.c_str(), path.c_str()), 0);

    std::string problem;
    // The object still has its old descriptor, but the path is opened anew for reading.
    // GetHolderPid reports the problem as text, GetPid throws for it.
    EXPECT_FALSE(second.GetHolderPid(problem));
    EXPECT_NE(problem.find("Cannot reopen " + path), std::string::npos) << problem;
    EXPECT_THROW(second.GetPid(), oxa::CheckResultFailedException);
}

// lstat does not follow links, so a dangling link counts as existing too.
bool Exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// The lock in its place in a shared folder, and its fallback in a folder of the user's own.
class InstanceLockTest : public testing::Test {
protected:
    // TakeInstanceLock is expected to accept only a folder that others cannot write, so the
    // ordinary fallback starts out as 0700.
    void SetUp() override { ASSERT_EQ(::mkdir(fallback.c_str(), 0700), 0); }
    std::unique_ptr<LockFile> Take(std::ostringstream& err, const std::string& folder) {
        return vul::tools::TakeInstanceLock(path, folder, err);
    }
    std::unique_ptr<LockFile> Take(std::ostringstream& err) { return Take(err, fallback); }
    // The link dangles unless the test has written "victim" before.
    void PlantLink() { ASSERT_EQ(::symlink((temp / "victim").c_str(), path.c_str()), 0); }

    TempDir temp;
    const std::string path = temp / ".mivo-gui-test.pid";
    const std::string fallback = temp / "runtime";
    const std::string fallbackPath = fallback + "/.mivo-gui-test.pid";
};

TEST_F(InstanceLockTest, NothingInTheWayKeepsTheLockInItsPlace) {
    std::ostringstream err;
    const auto first = Take(err);
    EXPECT_TRUE(first->locked);
    EXPECT_EQ(first->path, path);
    std::ostringstream secondErr;
    // A lock held by another instance is no obstacle in the sense of the fallback: the second
    // object stays at the usual path, unlocked and without a message.
    const auto second = Take(secondErr);
    EXPECT_FALSE(second->locked);
    EXPECT_EQ(second->path, path);
    EXPECT_EQ(err.str() + secondErr.str(), "");
    EXPECT_FALSE(Exists(fallbackPath));
}

// Another user can put anything at the shared path. None of it is used, and the program starts.
TEST_F(InstanceLockTest, SomethingPlantedInItsPlaceSendsTheLockToTheFallback) {
    // make puts one kind of obstacle at the path and returns 0 on success, like the system calls
    // it uses.
    struct Plant {
        const char* what;
        std::function<int(const std::string&)> make;
        bool needsRoot;
    };
    const std::string victim = temp / "victim";
    const Plant plants[] = {
        {"link to a file", [&](const std::string& at) { return ::symlink(victim.c_str(), at.c_str()); }, false},
        {"dangling link", [&](const std::string& at) { return ::symlink((temp / "none").c_str(), at.c_str()); }, false},
        {"FIFO", [](const std::string& at) { return ::mkfifo(at.c_str(), 0666); }, false},
        {"folder", [](const std::string& at) { return ::mkdir(at.c_str(), 0777); }, false},
        {"file of another user",
         [](const std::string& at) {
             WriteFile(at, "1");
             return ::chown(at.c_str(), 4242, 4242);
         },
         true},
    };
    WriteFile(victim, "precious");
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.what);
        if (plant.needsRoot && ::geteuid() != 0) continue;
        ASSERT_EQ(plant.make(path), 0);
        // Inode and mode are recorded so that the checks after the block can tell an untouched
        // obstacle from one that was removed and made again.
        struct stat planted {};
        ASSERT_EQ(::lstat(path.c_str(), &planted), 0);
        {
            std::ostringstream err;
            // The lock must succeed in the fallback, and the message must name both the reason and
            // the new place, so that a user can find the file.
            const auto first = Take(err);
            EXPECT_TRUE(first->locked);
            EXPECT_EQ(first->path, fallbackPath);
            EXPECT_EQ(
                err.str().rfind("The lock file " + path + " cannot be used (Could not open pid: " + path + ": ", 0), 0u)
                << err.str();
            EXPECT_NE(err.str().find("); the lock is taken in " + fallbackPath + " instead\n"), std::string::npos)
                << err.str();

            // A second instance runs into the same and finds the first one.
            std::ostringstream secondErr;
            const auto second = Take(secondErr);
            EXPECT_FALSE(second->locked);
            EXPECT_EQ(second->path, fallbackPath);
            EXPECT_EQ(second->GetPid(), ::getpid());
        }
        EXPECT_FALSE(Exists(fallbackPath)) << "the holder removes its file";
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, planted.st_ino);
        EXPECT_EQ(after.st_mode, planted.st_mode);
        EXPECT_EQ(ReadFile(victim), "precious");
        // Clears the path for the next row; a folder needs rmdir where the others take unlink.
        ASSERT_EQ(S_ISDIR(after.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str()), 0);
    }
}

TEST_F(InstanceLockTest, FallbackThatOthersMayWriteIsNotUsed) {
    // One unusable fallback: the folder passed in, a mode to set on it first, and a piece of the
    // message it must give.
    struct Folder {
        const char* what;
        std::string folder;
        mode_t mode;  // 0: left as it is
        std::string reason;
    };
    const Folder folders[] = {
        {"no folder", "", 0, "\"\" is no absolute path"},
        {"relative", "runtime", 0, "is no absolute path"},
        {"missing", temp / "missing", 0, "the folder " + (temp / "missing") + " cannot be used: "},
        {"a file", temp / "victim", 0, "is not a directory"},
        {"group may write", fallback, 0770, "may be written by other users"},
        {"anyone may write", fallback, 01777, "may be written by other users"},
    };
    // Serves twice: as the target of the link at the usual path and as the fallback that is a file
    // instead of a folder.
    WriteFile(temp / "victim", "precious");
    PlantLink();
    for (const Folder& folder : folders) {
        SCOPED_TRACE(folder.what);
        if (folder.mode != 0) {
            ASSERT_EQ(::chmod(folder.folder.c_str(), folder.mode), 0);
        }
        std::ostringstream err;
        // The exception is about the usual path, where the trouble began. Why the fallback failed
        // as well appears only in the stream.
        const ThrownFailure failure = CatchFailure([&] { Take(err, folder.folder); });
        EXPECT_EQ(failure.message.rfind("Could not open pid: " + path + ": ", 0), 0u) << failure.message;
        EXPECT_EQ(err.str().rfind("The lock cannot be taken anywhere else either: ", 0), 0u) << err.str();
        EXPECT_NE(err.str().find(folder.reason), std::string::npos) << err.str();
        EXPECT_FALSE(Exists(fallbackPath));
    }
    EXPECT_EQ(ReadFile(temp / "victim"), "precious");
}

TEST_F(InstanceLockTest, FallbackOfAnotherUserIsNotUsed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
    // The mode is still 0700, so the owner is the only reason left to refuse the folder.
    ASSERT_EQ(::chown(fallback.c_str(), 4242, 4242), 0);
    PlantLink();
    std::ostringstream err;
    CatchFailure([&] { Take(err); });
    EXPECT_NE(err.str().find("belongs to user 4242"), std::string::npos) << err.str();
    EXPECT_FALSE(Exists(fallbackPath));
}

// What stood in the way went after the first instance had started: the next one takes the lock in
// its place, finds the first in the fallback, and gives way to it.
TEST_F(InstanceLockTest, InstanceInTheFallbackIsFoundWhenThePlaceIsFreeAgain) {
    PlantLink();
    std::ostringstream err;
    const auto first = Take(err);
    ASSERT_EQ(first->path, fallbackPath);
    // Frees the usual path while the first instance still holds its lock in the fallback. Looking
    // only at the usual path, the second would get a lock there and two instances would run.
    ASSERT_EQ(::unlink(path.c_str()), 0);

    std::ostringstream secondErr;
    const auto second = Take(secondErr);
    EXPECT_FALSE(second->locked);
    EXPECT_EQ(second->path, fallbackPath);
    EXPECT_FALSE(Exists(path)) << "the lock given up is removed";
    std::ostringstream out;
    // The returned object is the one in the fallback, so its file leads to the first instance and
    // the signal reaches it.
    EXPECT_EQ(vul::tools::NotifyRunningInstance(*second, 0, out, secondErr), 0) << secondErr.str();
    EXPECT_EQ(out.str(), "Already running instance with pid " + std::to_string(::getpid()) + " has been notified\n");
}

TEST_F(InstanceLockTest, FileLeftInTheFallbackIsRemoved) {
    // Nobody holds a lock on this file, so it marks no running instance and must not keep the new
    // one away from the usual place.
    WriteFile(fallbackPath, "999999999");
    ASSERT_EQ(::chmod(fallbackPath.c_str(), 0600), 0);
    std::ostringstream err;
    const auto lock = Take(err);
    EXPECT_TRUE(lock->locked);
    EXPECT_EQ(lock->path, path);
    EXPECT_FALSE(Exists(fallbackPath));
}

TEST(LockFilePath, CarriesTheUserId)
{
    // The user id in the name gives each user a lock of their own in the shared folder.
    EXPECT_EQ(vul::tools::MakeLockFilePath(1000), "/tmp/.mivo-gui-1000.pid");
    EXPECT_EQ(vul::tools::MakeLockFilePath(0), "/tmp/.mivo-gui-0.pid");
}

TEST(UserRuntimeFolder, FromTheEnvironmentOrBelowTheSystemsParent) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied at once, because changing the variable may invalidate the pointer from getenv.
    // Afterwards the pointer is only compared with null.
    const std::string kept = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", "/run/user/elsewhere", 1);
    EXPECT_EQ(vul::tools::GetUserRuntimeFolder(1000), "/run/user/elsewhere");
    ::setenv("XDG_RUNTIME_DIR", "", 1);
    // An empty variable counts like a missing one: the folder is then built from the user id.
    EXPECT_EQ(vul::tools::GetUserRuntimeFolder(1000), "/run/user/1000");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(vul::tools::GetUserRuntimeFolder(0), "/run/user/0");
    // Nothing to do when the variable was missing at the start, as it has just been removed again.
    if (saved) ::setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
}

TEST(GetErrorText, SystemText)
{
    // Compares the English text, so it relies on a locale whose system messages are not
    // translated.
    EXPECT_EQ(vul::tools::GetErrorText(ENOENT), "No such file or directory");
}

}  // namespace
