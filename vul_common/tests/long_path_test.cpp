/*
 * Exercises the vul::tools file helpers with paths shorter and longer than the kernel takes in one
 * call. Deep paths are built inside a TempDir and passed to the helpers, and several results are
 * checked by a second route such as openat. Failure is reported in two ways: LinkStatus,
 * FileStatus, OpenFile and CanWriteParent give -1, while RemoveFile, ReadLink,
 * IsOnPseudoFileSystem and LongPathResolver::Result give an oxa code directly. Several tests
 * compare the number of open descriptors before and after, so a folder left open by the walk makes
 * them fail.
 */
#include "vul_common/long_path.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "oxa/result.h"
#include "oxa/text.h"
#include "vul_common/tests/test_support.h"

namespace {

using vul::testing::CountOpenDescriptors;
using vul::testing::MakeDeepPath;
using vul::testing::TempDir;

// Length of the made-up folder names below.
constexpr std::size_t kDirNameLength = 200;

class LongPathLengths : public testing::TestWithParam<std::size_t> {
protected:
    TempDir temp;
};

// The same calls must behave alike on both sides of the 4096-byte limit.
TEST_P(LongPathLengths, FileOperationsWorkAcrossTheLimit)
{
    const std::string path = MakeDeepPath(temp.Path(), GetParam());
    // Counted after the folders are made, so the comparison at the end covers only what the calls
    // below open.
    const int before = CountOpenDescriptors();

    struct stat status {};
    // The folders exist but the last name does not yet. Handed to the kernel whole, a path of 4096
    // bytes or more would give ENAMETOOLONG instead of ENOENT.
    EXPECT_EQ(vul::tools::LinkStatus(path.c_str(), status), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(vul::tools::RemoveFile(path.c_str()), oxa::errFileNotFound);

    const int fd = vul::tools::OpenFile(path.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0) << "errno " << errno;
    ASSERT_EQ(::write(fd, "abc", 3), 3);
    ::close(fd);

    ASSERT_EQ(vul::tools::FileStatus(path.c_str(), status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_size, 3);
    ASSERT_EQ(vul::tools::LinkStatus(path.c_str(), status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));

    EXPECT_EQ(vul::tools::CanWriteParent(path.c_str()), 0);
    // Not a boolean: 1 means an ordinary file system, 0 a pseudo one. TempDir therefore has to lie
    // on an ordinary disk.
    EXPECT_EQ(vul::tools::IsOnPseudoFileSystem(path.c_str()), 1);
    {
        // The inner block destroys the resolver, and so closes the folder it holds, before the
        // descriptors are counted again.
        vul::tools::LongPathResolver resolver(path.c_str());
        ASSERT_EQ(resolver.Result(), 0);
        const int resolved = ::openat(resolver.Directory(), resolver.Name(), O_RDONLY);
        EXPECT_GE(resolved, 0);
        if (resolved >= 0)
            ::close(resolved);
    }

    char value[16];
    // A missing attribute gives ENODATA, and a file system without user attributes gives ENOTSUP.
    // Either one shows that the path itself was resolved.
    EXPECT_EQ(vul::tools::GetExtendedAttribute(path.c_str(), "user.vul_common_missing", value, sizeof value), -1);
    EXPECT_TRUE(errno == ENODATA || errno == ENOTSUP) << errno;

    // For 4097 bytes the folder has at most 4095 and still fits in one call; for 6000 and 8193 the
    // folder is itself too long.
    const std::string folder = path.substr(0, path.rfind('/'));
    const int dirFd = vul::tools::OpenDirectory(folder.c_str());
    EXPECT_GE(dirFd, 0);
    if (dirFd >= 0)
        ::close(dirFd);

    EXPECT_EQ(vul::tools::RemoveFile(path.c_str()), 0);
    EXPECT_EQ(vul::tools::FileStatus(path.c_str(), status), -1);
    EXPECT_EQ(CountOpenDescriptors(), before);
}

// The limit counts the final zero byte, so 4095 is the longest path that fits and 4096 the first
// that does not. Two pieces of 4095 bytes with a slash between them make 8191, so 8193 needs a
// third.
INSTANTIATE_TEST_SUITE_P(Lengths, LongPathLengths,
                         testing::Values(std::size_t{4094}, std::size_t{4095}, std::size_t{4096},
                                         std::size_t{4097}, std::size_t{6000}, std::size_t{8193}),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must differ: 4096 becomes "bytes4096".
                             return "bytes" + std::to_string(info.param);
                         });

TEST(LongPath, LongPathLinkStatusDescribesTheLinkItself)
{
    TempDir temp;
    const std::string path = MakeDeepPath(temp.Path(), 5000);
    const std::string folder = path.substr(0, path.rfind('/'));
    const int dirFd = vul::tools::OpenDirectory(folder.c_str());
    ASSERT_GE(dirFd, 0);
    // symlink() could not take the 5000-byte path, so the link is made relative to its open
    // folder. Its target in /proc lets the checks below tell the link, on ordinary disk, from what
    // it points to.
    ASSERT_EQ(::symlinkat("/proc/self/status", dirFd, path.substr(path.rfind('/') + 1).c_str()), 0);
    ::close(dirFd);

    struct stat status {};
    ASSERT_EQ(vul::tools::LinkStatus(path.c_str(), status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(vul::tools::FileStatus(path.c_str(), status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    // The walked form follows the final link, like the open it is made of.
    EXPECT_EQ(vul::tools::IsOnPseudoFileSystem(path.c_str()), 0);
}

TEST(LongPath, FailureInsideTheWalkKeepsTheErrnoOfTheOpenAndLeaksNothing)
{
    TempDir temp;
    std::string path = temp.Path();
    // 30 names of 201 bytes with their slashes add 6030 bytes. Each name stays below the 255-byte
    // limit for one name, so the error is a missing folder and not a name too long.
    for (int i = 0; i < 30; ++i)
        path += "/" + std::string(kDirNameLength, 'm');  // none of them exists
    const int before = CountOpenDescriptors();

    // Cleared so that an ENOENT left from an earlier call cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(vul::tools::OpenFile(path.c_str(), O_RDONLY), -1);
    EXPECT_EQ(errno, ENOENT);
    struct stat status {};
    errno = 0;
    EXPECT_EQ(vul::tools::FileStatus(path.c_str(), status), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(vul::tools::RemoveFile(path.c_str()), oxa::errFileNotFound);
    EXPECT_EQ(CountOpenDescriptors(), before);
}

TEST(LongPath, RunWithoutSeparatorFails)
{
    // The only slash is the first byte, so the path cannot be cut into pieces that fit.
    const std::string path = "/" + std::string(5000, 'x');
    struct stat status {};
    EXPECT_EQ(vul::tools::LinkStatus(path.c_str(), status), -1);
    EXPECT_EQ(vul::tools::OpenFile(path.c_str(), O_RDONLY), -1);
    EXPECT_LT(vul::tools::RemoveFile(path.c_str()), 0);

    vul::tools::LongPathResolver resolver(path.c_str());
    EXPECT_EQ(resolver.Result(), oxa::errFileNotFound);
    // -1 and not AT_FDCWD: a relative name used with it fails instead of being looked up in the
    // current folder.
    EXPECT_EQ(resolver.Directory(), -1);
}

TEST(LongPath, ExplicitDirectoryDescriptorTakesTheWalk)
{
    TempDir temp;
    vul::testing::WriteFile(temp / "file", "x");
    const int dirFd = ::open(temp.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dirFd, 0);
    struct stat status {};
    // The name is looked up in the given folder, not the current one. The descriptor stays the
    // caller's: the next calls use it again and the test closes it.
    EXPECT_EQ(vul::tools::FileStatus(dirFd, "file", status), 0);
    EXPECT_EQ(vul::tools::CanWriteParent(dirFd, "sub/file"), -1);  // no "sub"
    EXPECT_EQ(vul::tools::RemoveFile(dirFd, "file"), 0);
    EXPECT_EQ(vul::tools::RemoveFile(dirFd, "file"), oxa::errFileNotFound);
    ::close(dirFd);
}

TEST(LongPathResolver, ShortPathIsUsedUnchanged)
{
    const char* path = "relative/name";
    vul::tools::LongPathResolver resolver(path);
    EXPECT_EQ(resolver.Result(), 0);
    EXPECT_EQ(resolver.Directory(), AT_FDCWD);
    // Compares pointers, not text: a short path is not copied, so the caller's string must outlive
    // the use of Name().
    EXPECT_EQ(resolver.Name(), path);
}

TEST(LongPathResolver, LongPathGivesADirectoryAndAShortRest)
{
    TempDir temp;
    const std::string path = MakeDeepPath(temp.Path(), 6000);
    const int before = CountOpenDescriptors();
    {
        vul::tools::LongPathResolver resolver(path.c_str());
        ASSERT_EQ(resolver.Result(), 0);
        EXPECT_GE(resolver.Directory(), 0);
        const std::string name = resolver.Name();
        EXPECT_LE(name.size(), vul::tools::kMaxShortPathLength);
        // Name() is the tail of the original path, and Directory() stands for the part before it.
        EXPECT_EQ(path.substr(path.size() - name.size()), name);
        const int fd = ::openat(resolver.Directory(), resolver.Name(), O_CREAT | O_WRONLY, 0600);
        EXPECT_GE(fd, 0);
        ::close(fd);
    }
    EXPECT_EQ(CountOpenDescriptors(), before);
    struct stat status {};
    // The file created through the descriptor and the short rest must be the one that the full
    // path names.
    EXPECT_EQ(vul::tools::LinkStatus(path.c_str(), status), 0);
}

// Descriptors that outlive the call must not pass to programs that the GUI starts meanwhile.
TEST(LongPath, DescriptorsGivenOutAreClosedOnExec) {
    TempDir temp;
    const std::string file = MakeDeepPath(temp.Path(), 6000);
    const std::string deep = file.substr(0, file.rfind('/'));
    // A negative descriptor counts as a failure before fcntl is asked.
    const auto closedOnExec = [](int fd) { return fd >= 0 && (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0; };
    // The short folder and the deep one, which is over the limit, must both give the flag.
    for (const std::string& folder : {temp.Path(), deep}) {
        const int fd = vul::tools::OpenDirectory(folder.c_str());
        EXPECT_TRUE(closedOnExec(fd)) << folder.size();
        ::close(fd);
    }
    vul::tools::LongPathResolver resolver(file.c_str());
    ASSERT_EQ(resolver.Result(), 0);
    EXPECT_TRUE(closedOnExec(resolver.Directory()));
}

TEST(LongPathResolver, MissingDirectoryGivesItsCode)
{
    std::string path = "/nonexistent-vul-common";
    // 23 bytes and 25 times 201 make 5048, long enough to need the walk, which then fails on a
    // missing folder.
    for (int i = 0; i < 25; ++i)
        path += "/" + std::string(kDirNameLength, 'n');
    vul::tools::LongPathResolver resolver(path.c_str());
    EXPECT_EQ(resolver.Result(), oxa::errFileNotFound);
    EXPECT_EQ(resolver.Directory(), -1);
}

TEST(CanWriteParent, ParentRules)
{
    errno = 0;
    // Without a slash there is no parent to check; the current folder is not taken in its place.
    EXPECT_EQ(vul::tools::CanWriteParent("name-without-slash"), -1);
    EXPECT_EQ(errno, ENOENT);

    TempDir temp;
    // Only the parent has to exist, not the file itself.
    EXPECT_EQ(vul::tools::CanWriteParent((temp / "missing-file").c_str()), 0);
    EXPECT_EQ(vul::tools::CanWriteParent((temp.Path() + "/").c_str()), 0);  // the folder itself
    EXPECT_EQ(vul::tools::CanWriteParent((temp / "missing/file").c_str()), -1);
    // Ordinary users may not write to "/", so this is checked only as root. The text before the
    // slash is empty here and must still mean the root folder.
    if (::geteuid() == 0) {
        EXPECT_EQ(vul::tools::CanWriteParent("/x"), 0);  // checks "/"
    }
}

TEST(IsOnPseudoFileSystem, ProcAndOrdinaryDisk)
{
    TempDir temp;
    EXPECT_EQ(vul::tools::IsOnPseudoFileSystem("/proc/self/status"), 0);
    EXPECT_EQ(vul::tools::IsOnPseudoFileSystem("/sys/kernel"), 0);
    EXPECT_EQ(vul::tools::IsOnPseudoFileSystem(temp.Path().c_str()), 1);
    EXPECT_EQ(vul::tools::IsOnPseudoFileSystem((temp / "missing").c_str()), oxa::errFileNotFound);
    EXPECT_EQ(vul::tools::IsOnPseudoFileSystem(oxa::text::Cast<oxa::types::string16_t>(std::string("/proc/self"))), 0);
}

TEST(ReadLink, TargetOrCodeWithOutUnchanged)
{
    TempDir temp;
    ASSERT_EQ(::symlink("some/target", (temp / "link").c_str()), 0);
    std::string out = "old";
    EXPECT_EQ(vul::tools::ReadLink((temp / "link").c_str(), out), 0);
    EXPECT_EQ(out, "some/target");
    // Reset, so that the failed call can be seen to leave the string alone.
    out = "old";
    EXPECT_EQ(vul::tools::ReadLink((temp / "missing").c_str(), out), oxa::errFileNotFound);
    EXPECT_EQ(out, "old");

    oxa::types::string8_t framework("old");
    EXPECT_EQ(vul::tools::ReadLink((temp / "link").c_str(), framework), 0);
    EXPECT_STREQ(framework.c_str(), "some/target");
    // Not reset this time: the target read just before must survive the failure.
    EXPECT_EQ(vul::tools::ReadLink((temp / "missing").c_str(), framework), oxa::errFileNotFound);
    EXPECT_STREQ(framework.c_str(), "some/target");
}

TEST(CloseRetryingOnInterrupt, ClosesOnceAndKeepsErrno)
{
    const int fd = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    // close() does not set EDOM, so finding it afterwards shows that errno was kept. It is checked
    // before fcntl, which sets errno itself.
    errno = EDOM;
    vul::tools::CloseRetryingOnInterrupt(fd);
    EXPECT_EQ(errno, EDOM);
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
}

}  // namespace
