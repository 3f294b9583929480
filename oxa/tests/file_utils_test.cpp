/*
 * Checks StatLongPath on paths up to and beyond the length a plain call accepts, then a few small
 * helpers for hex digits, error text and file size. The fixture builds its directory trees through
 * descriptors, one short name at a time, and removes them the same way. A long path test builds a
 * tree, passes the full path to StatLongPath and checks the result. Several tests also compare the
 * number of open descriptors before and after, which reveals a directory left open.
 */
#include "oxa/file_utils.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

using oxa::detail::StatLongPath;

constexpr result_t kFileNotFound = static_cast<result_t>(0x80010102);

// Counts the numeric entries of /proc/self/fd and skips "." and "..". The descriptor that opendir
// itself uses is counted too, so the figure is useful for comparing two calls, not as an exact
// count.
int CountOpenDescriptors() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    closedir(dir);
    return count;
}

// A unique temporary folder in which paths of any length are built with the *at calls, since the
// plain calls refuse paths of 4096 bytes or more.
class LongPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/oxa-longpath-XXXXXX";
        // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer.
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        m_root = pattern;
        m_rootFd = open(m_root.c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(m_rootFd, 0);
    }

    void TearDown() override {
        // TearDown runs even when an assertion in SetUp failed; the descriptor is then still -1
        // and there is nothing to walk.
        if (m_rootFd >= 0) {
            RemoveTree(m_rootFd);
            close(m_rootFd);
            // rmdir accepts just empty directories, so the tree has to be removed first.
            rmdir(m_root.c_str());
        }
    }

    // Empties a directory but leaves the directory itself. It works depth first, since a
    // subdirectory can be unlinked only once it is empty, and by descriptor, so total path length
    // does not matter.
    static void RemoveTree(int dirFd) {
        // fdopendir takes over the descriptor and closedir closes it. Working on a duplicate keeps
        // the caller's descriptor open.
        int dupFd = dup(dirFd);
        DIR* dir = fdopendir(dupFd);
        if (!dir)
            return;
        rewinddir(dir);  // the duplicate shares the position of earlier walks
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat st;
            // Symbolic links must not be followed: one test creates a link to "/", and following
            // it would make this function descend into the root file system. Here it is unlinked
            // as a plain entry.
            if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
                int child = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY);
                if (child >= 0) {
                    RemoveTree(child);
                    close(child);
                }
                unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
            } else {
                unlinkat(dirFd, name.c_str(), 0);
            }
        }
        closedir(dir);
    }

    // Creates directories under the root so that root + "/" + dirs + "/" + a leaf name of the
    // returned length makes a path of exactly `total` bytes. Gives the descriptor of the last
    // directory (owned by the caller) and the path prefix ending in "/".
    int MakeDirsFor(size_t total, std::string& prefix, size_t& leafLength) {
        prefix = m_root + "/";
        // The loop closes fd at each step, so it starts from a duplicate and m_rootFd stays open.
        int fd = dup(m_rootFd);
        unsigned index = 0;
        // Linux allows 255 bytes in one name, so directories are added until the rest fits in a
        // single leaf. With a 24-byte root and a total of 4096, the prefix starts at 25; ten steps
        // of 203 bytes and nine of 204 leave a leaf of 205. The total must exceed the starting
        // prefix, as the subtraction is unsigned.
        while (total - prefix.size() > 255) {
            std::string name = std::to_string(index++) + "-" + std::string(200, 'd');
            if (total - prefix.size() - name.size() - 1 < 1)
                name.resize(name.size() - 10);
            EXPECT_EQ(mkdirat(fd, name.c_str(), 0700), 0) << errno;
            int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
            EXPECT_GE(child, 0);
            // The parent is closed once the child has been opened, so the depth of the tree does
            // not use up descriptors.
            close(fd);
            fd = child;
            prefix += name + "/";
        }
        leafLength = total - prefix.size();
        return fd;
    }

    // A regular file of `size` bytes whose full path is exactly `total` bytes long.
    std::string MakeFile(size_t total, size_t size) {
        std::string prefix;
        size_t leafLength = 0;
        int dirFd = MakeDirsFor(total, prefix, leafLength);
        std::string leaf(leafLength, 'f');
        // O_EXCL turns a file left over from an earlier case into a failure instead of reusing it.
        int fd = openat(dirFd, leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        EXPECT_GE(fd, 0) << errno;
        std::string content(size, 'x');
        EXPECT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(size));
        close(fd);
        close(dirFd);
        const std::string path = prefix + leaf;
        EXPECT_EQ(path.size(), total);
        return path;
    }

    // Holds no trailing slash, hence the + 1 where tests index or cut just behind it.
    std::string m_root;
    int m_rootFd = -1;
};

TEST_F(LongPathTest, StatsRegularFilesAtEveryLength) {
    // 4095 goes straight to fstatat; from 4096 on the path is walked window by window.
    const size_t lengths[] = {100, 4094, 4095, 4096, 4097, 8191, 8192, 8193, 12289, 40000};
    for (size_t i = 0; i < sizeof(lengths) / sizeof(lengths[0]); ++i) {
        SCOPED_TRACE(lengths[i]);
        // Sizes run from 10 to 19, a different one for each length, so a result from another case
        // would not match.
        const size_t size = 10 + i;
        const std::string path = MakeFile(lengths[i], size);
        struct stat st{};
        // Taken after the file is built, so that just the descriptors used by StatLongPath are
        // measured.
        const int before = CountOpenDescriptors();
        ASSERT_EQ(StatLongPath(path.c_str(), &st), 0);
        EXPECT_EQ(CountOpenDescriptors(), before);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_size, static_cast<off_t>(size));
        // Directory names start again from index 0 for the next length, and mkdirat would fail on
        // those still there.
        RemoveTree(m_rootFd);
    }
}

TEST_F(LongPathTest, LongPathToSymbolicLinkDescribesTheLink) {
    const size_t lengths[] = {4095, 4096, 9000};
    for (size_t total : lengths) {
        SCOPED_TRACE(total);
        std::string prefix;
        size_t leafLength = 0;
        int dirFd = MakeDirsFor(total, prefix, leafLength);
        const std::string leaf(leafLength, 'l');
        // The target is a directory, so following the link would report S_ISDIR. The lengths cover
        // both the direct call and the walk.
        ASSERT_EQ(symlinkat("/", dirFd, leaf.c_str()), 0);
        close(dirFd);
        struct stat st{};
        ASSERT_EQ(StatLongPath((prefix + leaf).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        RemoveTree(m_rootFd);
    }
}

TEST_F(LongPathTest, MissingEntriesGiveTheErrnoCode) {
    struct {
        size_t total;
        bool missingDir;
    } cases[] = {{4095, false}, {4096, false}, {4097, false}, {9000, false}, {9000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        std::string prefix;
        size_t leafLength = 0;
        // The directories stay on disk after the close; the leaf is never created, so the last
        // name is the missing one.
        close(MakeDirsFor(c.total, prefix, leafLength));
        std::string path = prefix + std::string(leafLength, 'm');
        // This is the "0" that begins the first directory's name. Overwriting it keeps the path
        // length unchanged.
        if (c.missingDir)
            path[m_root.size() + 1] = 'X';  // the first directory does not exist
        struct stat st{};
        const int before = CountOpenDescriptors();
        EXPECT_EQ(StatLongPath(path.c_str(), &st), kFileNotFound);
        EXPECT_EQ(CountOpenDescriptors(), before);
        RemoveTree(m_rootFd);
    }
}

TEST_F(LongPathTest, FileInPlaceOfDirectoryGivesPathNotFound) {
    // Root, slash and a nine-byte name: short enough that the regular file comes early in the
    // path.
    const std::string file = MakeFile(m_root.size() + 10, 1);
    std::string path = file;
    while (path.size() < 4300)
        path += "/" + std::string(200, 'z');
    struct stat st{};
    const int before = CountOpenDescriptors();
    // Passing through a regular file is ENOTDIR, not ENOENT, and must be told apart from a missing
    // entry.
    EXPECT_EQ(StatLongPath(path.c_str(), &st), oxa::errPathNotFound);
    EXPECT_EQ(CountOpenDescriptors(), before);
}

TEST_F(LongPathTest, StretchWithoutSeparatorIsRefusedWithoutLeakingDescriptors) {
    struct stat st{};
    const int before = CountOpenDescriptors();
    // No "/" at all in the first window.
    EXPECT_EQ(StatLongPath(std::string(5000, 'a').c_str(), &st), kFileNotFound);
    // A first window that is walked, then a second one without "/": the opened directory is closed.
    std::string path = m_root + "/" + std::string(6000, 'b');
    EXPECT_EQ(StatLongPath(path.c_str(), &st), kFileNotFound);
    // One comparison covers both refusals above.
    EXPECT_EQ(CountOpenDescriptors(), before);
}

TEST_F(LongPathTest, RelativeLongPathIsWalkedFromTheCurrentDirectory) {
    const std::string path = MakeFile(5000, 3);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The current directory belongs to the whole process. It is restored right after the call,
    // before the result is asserted, because a failed assertion would leave the test early.
    ASSERT_EQ(chdir(m_root.c_str()), 0);
    // With a 24-byte root this gives 2 + 4975 = 4977 bytes, already enough; the loop below matters
    // when TMPDIR makes the root much longer.
    std::string relative = "./" + path.substr(m_root.size() + 1);
    while (relative.size() < 4200)
        relative = "./" + relative;  // grows the relative path past one window
    struct stat st{};
    const result_t result = StatLongPath(relative.c_str(), &st);
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(st.st_size, 3);
}

TEST(StatLongPath, ShortPathsAndNull) {
    struct stat st{};
    EXPECT_EQ(StatLongPath("/", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(StatLongPath("/nonexistent-oxa-path/x", &st), kFileNotFound);
    // A null path comes back as an error with EFAULT in the low bits.
    EXPECT_EQ(StatLongPath(nullptr, &st), static_cast<result_t>(0x80060000 | EFAULT));
}

TEST(HexDigitValue, DigitTable) {
    // Letters count on to z = 35, so a caller that wants hex has to reject values above 15 itself.
    // The punctuation marks are the direct neighbours of the digit and letter ranges. 0x80 and
    // 0xFF turn negative where char is signed and must still give 0xFF.
    struct {
        int c;
        unsigned value;
    } cases[] = {{'0', 0},    {'9', 9},    {'A', 10},  {'a', 10},  {'f', 15},  {'F', 15},
                 {'g', 16},   {'G', 16},   {'z', 35},  {'Z', 35},  {'/', 0xFF}, {':', 0xFF},
                 {'@', 0xFF}, {'[', 0xFF}, {'`', 0xFF}, {'{', 0xFF}, {0, 0xFF},  {0xFF, 0xFF},
                 {0x80, 0xFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(oxa::detail::HexDigitValue(static_cast<char>(c.c)), c.value);
    }
}

TEST(ParseHexByte, ParsesAndMovesCursors) {
    // "a5" gives 10 * 16 + 5 = 0xA5, and "Ff" shows that case may be mixed. Both the cursor and
    // the output pointer are moved by the call.
    const char text[] = "a5Ff0g";
    uint8_t bytes[3] = {};
    const char* cursor = text;
    uint8_t* out = bytes;
    EXPECT_EQ(oxa::detail::ParseHexByte(cursor, out), 0);
    EXPECT_EQ(oxa::detail::ParseHexByte(cursor, out), 0);
    EXPECT_EQ(bytes[0], 0xA5);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(out, bytes + 2);
    // "0g": both characters read, nothing stored.
    EXPECT_EQ(oxa::detail::ParseHexByte(cursor, out), static_cast<result_t>(0x80000302));
    EXPECT_EQ(cursor, text + 6);
    EXPECT_EQ(out, bytes + 2);
    EXPECT_EQ(bytes[2], 0);

    // A bad first character stops after one character.
    const char bad[] = "x0";
    cursor = bad;
    EXPECT_EQ(oxa::detail::ParseHexByte(cursor, out), static_cast<result_t>(0x80000302));
    EXPECT_EQ(cursor, bad + 1);
}

// There is room for 255 characters plus the terminator. "abc" and "de" use five and leave 250;
// appending null changes nothing.
TEST(ErrorTextBuffer, KeepsWhatFitsAndDropsTheRest) {
    oxa::detail::ErrorTextBuffer buffer;
    EXPECT_EQ(buffer.Room(), 255u);
    EXPECT_STREQ(buffer.Text(), "");
    buffer.Append("abc");
    buffer.Append(nullptr);
    buffer.Append("de");
    EXPECT_STREQ(buffer.Text(), "abcde");
    EXPECT_EQ(buffer.Room(), 250u);

    oxa::detail::ErrorTextBuffer full;
    const std::string longText(300, 'q');
    full.Append(longText.c_str());
    EXPECT_EQ(std::string(full.Text()), std::string(255, 'q'));
    EXPECT_EQ(full.Room(), 0u);
    // Even when the buffer is full, the last byte stays the terminator.
    EXPECT_EQ(full.bytes[255], 0);
    full.Append("more");
    EXPECT_EQ(std::string(full.Text()), std::string(255, 'q'));
}

TEST(FileIO, GetSize) {
    char name[] = "/tmp/oxa-fileio-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    // The file lives on while the descriptor is open, so nothing is left behind if a later check
    // fails.
    unlink(name);
    ASSERT_EQ(write(fd, "hello", 5), 5);
    uint64_t size = 0;
    EXPECT_EQ(oxa::detail::FileIO(fd).GetSize(size), 0);
    EXPECT_EQ(size, 5u);
    close(fd);
    // An arbitrary starting value that must survive: a failed call leaves the output untouched.
    // The descriptor was closed just before to make the call fail.
    size = 77;
    EXPECT_EQ(oxa::detail::FileIO(fd).GetSize(size), static_cast<result_t>(0x80010101));
    EXPECT_EQ(size, 77u);
}

}  // namespace
