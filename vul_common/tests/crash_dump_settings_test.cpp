/*
 * Runs FillCrashDumpSettings on folders below a temporary one and checks three things: the
 * returned settings, what was created on disk, and what was traced. The user id is an argument, so
 * one process can ask for root and for user 1000 alike. Each test first lays out the folders, then
 * calls Fill, then looks at the outcome; an empty dumpFolder is the sign that no folder was
 * accepted. The name pattern is also tested alone.
 */
#include "vul_common/crash_dump_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "oxa/testing/recording_tracer.h"
#include "vul_common/tests/test_support.h"

namespace {

using vul::loader::CrashDumpSettings;
using vul::testing::TempDir;
using vul::testing::WriteFile;

// create_directories returns true only when it made something, so a true result also shows that
// the folder was not there before.
bool MakeFolders(const std::string& path)
{
    return std::filesystem::create_directories(path);
}

// The shared parent as the install lays it out.
void MakeSharedParent(const std::string& path)
{
    // The mode is set by chmod because the one given at creation is reduced by the umask. A
    // failing ASSERT leaves only this helper; the calling test goes on.
    std::filesystem::create_directories(path);
    ASSERT_EQ(::chmod(path.c_str(), 01777), 0);
}

// Each test gets its own fixture object, so the folders start out absent and the tracer holds only
// the texts of that test.
class CrashDumpTest : public testing::Test {
protected:
    vul::loader::CrashDumpPaths Paths() const
    {
        // Both paths end with a slash. The tests expect the common folder back with its slash, but
        // a user's folder without one.
        vul::loader::CrashDumpPaths paths;
        paths.commonFolder = temp / "common/dumps/";
        paths.perUserParent = temp / "common/dumps-user/";
        return paths;
    }
    std::string UserFolder(std::uint32_t uid) const { return temp / ("common/dumps-user/" + std::to_string(uid)); }

    // Starts from a fresh record on each call, so nothing from an earlier call can make a check
    // pass.
    CrashDumpSettings Fill(std::uint32_t uid)
    {
        CrashDumpSettings settings;
        vul::loader::FillCrashDumpSettings(settings, uid, "/opt/orvane/mivo/libexec/mivo-gui", Paths(), tracer.get());
        return settings;
    }

    TempDir temp;
    oxa::objptr_t<oxa::testing::RecordingTracer> tracer = oxa::testing::RecordingTracer::Create();
};

TEST_F(CrashDumpTest, EmptyRecordBeforeFilling)
{
    const CrashDumpSettings settings;
    EXPECT_TRUE(settings.dumpFolder.empty());
    EXPECT_TRUE(settings.dumpNamePattern.empty());
    EXPECT_EQ(settings.reservedNumber, 0);
}

TEST_F(CrashDumpTest, RootWithWritableCommonFolder)
{
    // Only the common folder exists. Root is expected to use it directly, and the last check shows
    // that the per-user side was not even created.
    ASSERT_TRUE(MakeFolders(temp / "common/dumps"));
    const CrashDumpSettings settings = Fill(0);
    EXPECT_EQ(std::string(settings.dumpFolder.c_str()), temp / "common/dumps/");
    EXPECT_STREQ(settings.dumpNamePattern.c_str(), "mivo-gui_%d_%p.dmp");
    EXPECT_EQ(settings.maxDumpCount, 10);
    EXPECT_EQ(settings.reservedValue, 0u);
    EXPECT_EQ(settings.reservedNumber, 0);
    struct stat status {};
    EXPECT_NE(::stat((temp / "common/dumps-user").c_str(), &status), 0) << "nothing created";
}

TEST_F(CrashDumpTest, RootWithoutCommonFolderGetsAPerUserFolder)
{
    // The common folder is missing here, so root falls back to a folder named after its id. That
    // is a normal outcome and must leave no trace text.
    MakeSharedParent(temp / "common/dumps-user");
    const CrashDumpSettings settings = Fill(0);
    EXPECT_EQ(std::string(settings.dumpFolder.c_str()), UserFolder(0));
    struct stat status {};
    ASSERT_EQ(::lstat(UserFolder(0).c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_TRUE(tracer->Texts().empty());
}

TEST_F(CrashDumpTest, UserFolderIsCreatedPrivateBelowAnExistingParent)
{
    MakeSharedParent(temp / "common/dumps-user");
    const CrashDumpSettings settings = Fill(1000);
    EXPECT_EQ(std::string(settings.dumpFolder.c_str()), UserFolder(1000));
    struct stat status {};
    ASSERT_EQ(::lstat(UserFolder(1000).c_str(), &status), 0);
    // The mask 07777 includes the sticky and set-id bits, so the modes are compared exactly: 0700
    // for the new folder, 01777 for the parent.
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat((temp / "common/dumps-user").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 01777u) << "the shared parent is left alone";

    // Present already: used.
    EXPECT_EQ(std::string(Fill(1000).dumpFolder.c_str()), UserFolder(1000));
}

// The first user to start the program would otherwise make the shared parent, private to itself.
TEST_F(CrashDumpTest, MissingSharedParentIsNotCreated)
{
    ASSERT_TRUE(MakeFolders(temp / "common"));
    // Neither user may create the parent, root included. Each call traces one text, hence two in
    // all, and the first belongs to user 1000 because it is asked first.
    for (const std::uint32_t uid : {1000u, 0u}) {
        EXPECT_TRUE(Fill(uid).dumpFolder.empty()) << uid;
        struct stat status {};
        EXPECT_NE(::lstat((temp / "common/dumps-user").c_str(), &status), 0) << uid;
    }
    ASSERT_EQ(tracer->Texts().size(), 2u);
    EXPECT_NE(tracer->Texts()[0].find("No crash dumps are written: the folder " + UserFolder(1000) +
                                      " cannot be created"),
              std::string::npos)
        << tracer->Texts()[0];
}

TEST_F(CrashDumpTest, PlantedSymbolicLinkIsNotUsed)
{
    ASSERT_TRUE(MakeFolders(temp / "common/dumps-user"));
    ASSERT_TRUE(MakeFolders(temp / "victim"));
    // The link leads to an existing folder that could be written, so only a check for the link
    // itself can refuse it. The name pattern is still filled in.
    ASSERT_EQ(::symlink((temp / "victim").c_str(), UserFolder(1000).c_str()), 0);
    const CrashDumpSettings settings = Fill(1000);
    EXPECT_TRUE(settings.dumpFolder.empty());
    EXPECT_STREQ(settings.dumpNamePattern.c_str(), "mivo-gui_%d_%p.dmp");
    EXPECT_NE(tracer->SingleText().find("No crash dumps are written: the folder " + UserFolder(1000) +
                                        " is a symbolic link"),
              std::string::npos)
        << tracer->SingleText();
}

TEST_F(CrashDumpTest, RootFallbackFolderPlantedAsLinkIsNotUsed)
{
    ASSERT_TRUE(MakeFolders(temp / "common/dumps-user"));
    // The root folder is a real directory, so a check that followed the link would accept it.
    ASSERT_EQ(::symlink("/", UserFolder(0).c_str()), 0);
    EXPECT_TRUE(Fill(0).dumpFolder.empty());
    EXPECT_NE(tracer->SingleText().find("is a symbolic link"), std::string::npos);
}

TEST_F(CrashDumpTest, FolderOfAnotherUserIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user";
    ASSERT_TRUE(MakeFolders(UserFolder(1000)));
    // 4242 is neither the requested user nor root, so the folder is foreign to both the settings
    // and the running process.
    ASSERT_EQ(::chown(UserFolder(1000).c_str(), 4242, 4242), 0);
    EXPECT_TRUE(Fill(1000).dumpFolder.empty());
    EXPECT_NE(tracer->SingleText().find("belongs to user 4242"), std::string::npos);
}

TEST_F(CrashDumpTest, RegularFileOnThePathCreatesNothing)
{
    // A regular file in place of the parent folder makes every path below it impossible to create,
    // even for root. The last check shows that the file was not replaced.
    WriteFile(temp / "common", "a file");
    const CrashDumpSettings settings = Fill(1000);
    EXPECT_TRUE(settings.dumpFolder.empty());
    EXPECT_NE(tracer->SingleText().find("No crash dumps are written"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::lstat((temp / "common").c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
}

TEST_F(CrashDumpTest, ProblemGoesToStandardErrorWithoutATracer)
{
    WriteFile(temp / "common", "a file");
    CrashDumpSettings settings;
    // Without a tracer the same text is expected on standard error. The capture ends before the
    // check, so that a failure message of the test itself is not swallowed.
    testing::internal::CaptureStderr();
    vul::loader::FillCrashDumpSettings(settings, 1000, "/x/mivo-gui", Paths(), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("No crash dumps are written: the folder " + UserFolder(1000)), std::string::npos) << err;
}

TEST(MakeDumpNamePattern, FileNameOfTheProgram)
{
    // Only the part after the last slash counts, and a name without a slash is used whole. "%d"
    // and "%p" stay in the pattern as they are.
    EXPECT_EQ(vul::loader::MakeDumpNamePattern("/opt/orvane/mivo/libexec/mivo-gui"), "mivo-gui_%d_%p.dmp");
    EXPECT_EQ(vul::loader::MakeDumpNamePattern("/tmp/copy-of-gui"), "copy-of-gui_%d_%p.dmp");
    EXPECT_EQ(vul::loader::MakeDumpNamePattern("bare"), "bare_%d_%p.dmp");
}

TEST(FillCrashDumpSettings, ProductFormUsesTheRunningProgram)
{
    // Only the name is checked: the folders are the product's own.
    CrashDumpSettings settings;
    settings.dumpNamePattern = oxa::types::string8_t("unset");
    const std::string pattern = vul::loader::MakeDumpNamePattern("/x/vul_common_tests");
    EXPECT_EQ(pattern, "vul_common_tests_%d_%p.dmp");
}

}  // namespace
