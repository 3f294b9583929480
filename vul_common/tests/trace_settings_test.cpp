/*
 * Checks how application settings become trace settings, when a per-user trace folder may be used,
 * and how old log files are thinned out. A level index is translated to a trace level, and the
 * file trace is then switched off if its folder below the shared parent cannot be used, with the
 * reason sent to the tracer. The folder and log file tests work on real files in a temporary
 * folder, with file times set by hand so that ages are known. Process ids are taken at run time
 * because they are part of the file names.
 */
#include "vul_common/trace_settings.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oxa/testing/recording_tracer.h"
#include "oxa/text.h"
#include "vul_common/log_files.h"
#include "vul_common/tests/test_support.h"

namespace {

using vul::loader::TraceSettings;
using vul::settings::AppSettings;
using vul::testing::TempDir;
using vul::testing::WriteFile;

std::string Utf8(const oxa::types::string16_t& text)
{
    return oxa::text::Utf16ToUtf8(text);
}

TEST(TraceSettings, DefaultRecord)
{
    const TraceSettings settings;
    EXPECT_EQ(Utf8(settings.servicesLibrary), "/opt/orvane/mivo/lib64/libquorin_services.so");
    // The size check counts each tab as one character, which gives 18.
    EXPECT_STREQ(settings.linePrefix.c_str(), "%Y.%m.%d %X\t%I\t%p\t");
    EXPECT_EQ(settings.linePrefix.size(), 18u);
    EXPECT_FALSE(settings.namedTrace);
    EXPECT_FALSE(settings.reserved1);
    EXPECT_FALSE(settings.fileTrace);
    EXPECT_FALSE(settings.reserved2);
    EXPECT_FALSE(settings.reserved3);
}

TEST(TraceSettings, FileTraceFromTheSettings)
{
    struct Case {
        std::int32_t index;
        std::int32_t level;
        bool enabled;
    };
    // The index is not a scale: 2 gives level 800 and 3 gives the lower 700. Only index 0 switches
    // the trace off; an unknown one such as 7 or -1 stays enabled with level 0.
    const Case cases[] = {{0, 0, false}, {1, 300, true}, {2, 800, true}, {3, 700, true}, {7, 0, true}, {-1, 0, true}};
    for (const Case& c : cases) {
        AppSettings app;
        app.traceLevel = c.index;
        const TraceSettings settings(app, "mivo-gui");
        // The file trace record exists even when tracing is off; its enabled flag tells the
        // difference.
        ASSERT_TRUE(settings.fileTrace);
        EXPECT_EQ(settings.fileTrace->level, c.level) << c.index;
        EXPECT_EQ(settings.fileTrace->enabled, c.enabled) << c.index;
    }

    AppSettings app;
    app.traceLevel = 2;
    app.traceMaxFileCount = 3;
    const TraceSettings settings(app, "mivo-gui");
    EXPECT_EQ(Utf8(settings.fileTrace->filePrefix), "mivo-gui." + std::to_string(::getpid()) + ".");
    EXPECT_EQ(Utf8(settings.fileTrace->folder), "/var/log/orvane/mivo/");
    // The default of 500 is multiplied by 1024 * 1024, which gives 524288000 bytes.
    EXPECT_EQ(settings.fileTrace->maxFileSize, 524288000u);
    // The file count is taken over without conversion.
    EXPECT_EQ(settings.fileTrace->maxFileCount, 3);
    EXPECT_EQ(settings.fileTrace->reservedNumber, 0);
    EXPECT_EQ(settings.fileTrace->reservedValue, 0u);
    EXPECT_FALSE(settings.fileTrace->reservedFlag);
    EXPECT_FALSE(settings.namedTrace);
    EXPECT_EQ(Utf8(settings.servicesLibrary), "/opt/orvane/mivo/lib64/libquorin_services.so");
}

TEST(TraceSettings, NamedTrace)
{
    const TraceSettings settings(3, oxa::text::Cast<oxa::types::string16_t>(std::string("component")));
    ASSERT_TRUE(settings.namedTrace);
    // The index goes through the same translation as for file traces, so 3 gives 700 here too.
    EXPECT_EQ(settings.namedTrace->level, 700);
    EXPECT_TRUE(settings.namedTrace->enabled);
    EXPECT_EQ(Utf8(settings.namedTrace->name), "component");
    EXPECT_TRUE(settings.namedTrace->text.empty());
    EXPECT_EQ(settings.namedTrace->id, 0x50BCFEFBu);
    EXPECT_EQ(settings.namedTrace->value, 0u);
    EXPECT_FALSE(settings.fileTrace);
}

// Per-user trace folders lie below a parent that every user shares.
class PerUserTraceFolderTest : public testing::Test {
protected:
    // Ends with a slash, so a user id can follow directly: user 1000 gives "mivo-user/1000" below
    // the temporary folder.
    std::string Parent() const { return temp / "mivo-user/"; }
    std::string UserFolder(std::uint32_t uid) const { return Parent() + std::to_string(uid); }

    TraceSettings Make(const std::string& folder, std::int32_t level = 2)
    {
        AppSettings app;
        app.traceLevel = level;
        app.traceFolder = oxa::text::Cast<oxa::types::string16_t>(folder);
        // Passing the parent in moves the per-user rules to the temporary folder. A trace folder
        // is subject to them only if it lies below this parent.
        return TraceSettings(app, "mivo-gui", tracer.get(), Parent());
    }

    TempDir temp;
    oxa::objptr_t<oxa::testing::RecordingTracer> tracer = oxa::testing::RecordingTracer::Create();
};

TEST_F(PerUserTraceFolderTest, MissingFolderIsCreatedPrivate)
{
    ASSERT_EQ(::mkdir(Parent().c_str(), 0755), 0);
    // mkdir applies the umask, so the open mode with the sticky bit needs a separate chmod.
    ASSERT_EQ(::chmod(Parent().c_str(), 01777), 0);
    // The number in the folder name is not tied to the user running the test.
    const TraceSettings settings = Make(UserFolder(1000));
    EXPECT_TRUE(settings.fileTrace->enabled);
    EXPECT_EQ(settings.fileTrace->level, 800);
    EXPECT_EQ(Utf8(settings.fileTrace->folder), UserFolder(1000));
    struct stat status {};
    // lstat does not follow links, so a link to a folder would not pass as a folder.
    ASSERT_EQ(::lstat(UserFolder(1000).c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // Only the owner has access, although the parent is open to everyone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_TRUE(tracer->Texts().empty());

    // Present already: used as it is.
    EXPECT_TRUE(Make(UserFolder(1000)).fileTrace->enabled);
    EXPECT_TRUE(tracer->Texts().empty());
}

// The shared parent belongs to the install; made here it would be private to the first user.
TEST_F(PerUserTraceFolderTest, MissingSharedParentIsNotCreated)
{
    // Just the last folder of the path is created. With the parent missing that fails, which
    // disables the trace and reports the reason.
    EXPECT_FALSE(Make(UserFolder(1000)).fileTrace->enabled);
    struct stat status {};
    EXPECT_NE(::lstat(Parent().c_str(), &status), 0);
    EXPECT_NE(tracer->SingleText().find("No trace files are written: the folder " + UserFolder(1000) +
                                        " cannot be created: "),
              std::string::npos)
        << tracer->SingleText();
}

TEST_F(PerUserTraceFolderTest, TracingOffCreatesNothing)
{
    // Level 0 skips the folder work altogether, so the missing parent stays missing.
    const TraceSettings settings = Make(UserFolder(1000), 0);
    EXPECT_FALSE(settings.fileTrace->enabled);
    struct stat status {};
    EXPECT_NE(::lstat(Parent().c_str(), &status), 0);
}

TEST_F(PerUserTraceFolderTest, PlantedSymbolicLinkIsNotUsed)
{
    ASSERT_EQ(::mkdir(Parent().c_str(), 0777), 0);
    ASSERT_EQ(::mkdir((temp / "elsewhere").c_str(), 0700), 0);
    // The target is a usable private folder of the same user, so the link itself is the only
    // ground for refusal.
    ASSERT_EQ(::symlink((temp / "elsewhere").c_str(), UserFolder(0).c_str()), 0);
    const TraceSettings settings = Make(UserFolder(0));
    EXPECT_FALSE(settings.fileTrace->enabled);
    // A refused folder also resets the level; index 2 would otherwise give 800.
    EXPECT_EQ(settings.fileTrace->level, 0);
    EXPECT_NE(tracer->SingleText().find("No trace files are written: the folder " + UserFolder(0) +
                                        " is a symbolic link"),
              std::string::npos)
        << tracer->SingleText();
}

TEST_F(PerUserTraceFolderTest, FolderOfAnotherUserIsNotUsed)
{
    // Only root may normally change the owner of a folder, so other users skip this test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user";
    ASSERT_EQ(::mkdir(Parent().c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(UserFolder(1000).c_str(), 0777), 0);
    ASSERT_EQ(::chown(UserFolder(1000).c_str(), 4242, 4242), 0);
    // Root could write to this folder regardless of its mode, so the refusal rests on the owner
    // and not on access rights.
    EXPECT_FALSE(Make(UserFolder(1000)).fileTrace->enabled);
    EXPECT_NE(tracer->SingleText().find("belongs to user 4242"), std::string::npos) << tracer->SingleText();
}

TEST_F(PerUserTraceFolderTest, FileInTheWayIsNotUsed)
{
    // The name of the shared parent is taken by a file, so no folder can exist or be made below
    // it.
    WriteFile(temp / "mivo-user", "a file, not a folder");
    EXPECT_FALSE(Make(UserFolder(1000)).fileTrace->enabled);
    EXPECT_NE(tracer->SingleText().find("No trace files are written"), std::string::npos);
}

TEST_F(PerUserTraceFolderTest, CommonFolderIsTakenAsItIs)
{
    // This folder lies outside the shared parent, so it is neither checked nor created at this
    // point and the trace stays enabled.
    const TraceSettings settings = Make(temp / "common-traces/");
    EXPECT_TRUE(settings.fileTrace->enabled);
    struct stat status {};
    EXPECT_NE(::lstat((temp / "common-traces").c_str(), &status), 0) << "not created here";
}

TEST(MakeLogFilePrefix, NamePidDot)
{
    EXPECT_EQ(vul::tools::MakeLogFilePrefix("mivo-gui"), "mivo-gui." + std::to_string(::getpid()) + ".");
}

class RemoveOldLogFilesTest : public testing::Test {
protected:
    // A file dated `age` seconds ago (negative: in the future).
    void Make(const std::string& name, long age)
    {
        WriteFile(temp / name, "x");
        // Age is counted back from now, so 700 means 700 seconds old and a negative age gives a
        // future time.
        const std::time_t when = std::time(nullptr) - age;
        struct utimbuf times {when, when};
        ASSERT_EQ(::utime((temp / name).c_str(), &times), 0);
    }
    std::vector<std::string> Remaining()
    {
        // Looks only for the names listed in `all`, so a test has to fill that first. The result
        // keeps the order of the list, not the order of age.
        std::vector<std::string> names;
        for (const char* name : all) {
            struct stat status {};
            // With lstat a link still counts after its target has been removed.
            if (::lstat((temp / name).c_str(), &status) == 0)
                names.push_back(name);
        }
        return names;
    }

    TempDir temp;
    std::vector<const char*> all;
};

TEST_F(RemoveOldLogFilesTest, FutureFilesFirstThenTheOldest)
{
    all = {"mivo-gui.1.a.log", "mivo-gui.2.a.log", "mivo-gui.3.a.log", "mivo-gui.4.a.log",
           "mivo-gui.5.a.log", "mivo-gui.6.a.log", "mivo-gui.7.b.c.log", "other.1.a.log",
           "mivo-gui.x.a.log", "mivo-gui.8.a.txt"};
    // Seven files count, including 7.b.c with its extra field, and 5 may stay, so two have to go.
    // File 6 goes first because it is dated in the future, then file 1 as the oldest at 700
    // seconds. The last three are older still but survive: another prefix, no number after the
    // prefix, and another extension.
    Make("mivo-gui.1.a.log", 700);
    Make("mivo-gui.2.a.log", 600);
    Make("mivo-gui.3.a.log", 500);
    Make("mivo-gui.4.a.log", 400);
    Make("mivo-gui.5.a.log", 300);
    Make("mivo-gui.6.a.log", -100000);  // in the future
    Make("mivo-gui.7.b.c.log", 100);
    Make("other.1.a.log", 9000);
    Make("mivo-gui.x.a.log", 9000);  // no decimal field: never counted
    Make("mivo-gui.8.a.txt", 9000);

    EXPECT_EQ(vul::tools::RemoveOldLogFiles(temp.Path(), "mivo-gui", 5), 0);
    EXPECT_EQ(Remaining(), (std::vector<std::string>{"mivo-gui.2.a.log", "mivo-gui.3.a.log", "mivo-gui.4.a.log",
                                                     "mivo-gui.5.a.log", "mivo-gui.7.b.c.log", "other.1.a.log",
                                                     "mivo-gui.x.a.log", "mivo-gui.8.a.txt"}));
}

TEST_F(RemoveOldLogFilesTest, NothingToRemove)
{
    all = {"mivo-gui.1.a.log", "mivo-gui.2.a.log", "mivo-gui.3.a.log"};
    for (const char* name : all)
        Make(name, 10);
    // The result is 1 when nothing had to be removed, here with 3 files and a limit of 5, and 0
    // when files were removed.
    EXPECT_EQ(vul::tools::RemoveOldLogFiles(temp.Path(), "mivo-gui", 5), 1);
    EXPECT_EQ(Remaining().size(), 3u);
}

TEST_F(RemoveOldLogFilesTest, PrefixIsPlainText)
{
    // "." in the prefix must not match any character, and "+" or "(" must not change the pattern.
    all = {"mivoXgui.1.a.log", "mivo.gui.1.a.log", "mivo.gui.2.a.log"};
    // This is the oldest file, so it would be the first to go if the dot in the prefix matched the
    // X.
    Make("mivoXgui.1.a.log", 900);
    Make("mivo.gui.1.a.log", 800);
    Make("mivo.gui.2.a.log", 700);
    EXPECT_EQ(vul::tools::RemoveOldLogFiles(temp.Path(), "mivo.gui", 1), 0);
    EXPECT_EQ(Remaining(), (std::vector<std::string>{"mivoXgui.1.a.log", "mivo.gui.2.a.log"}));

    // The files from the first half are still in the folder but have another prefix, so they do
    // not count towards the limit.
    all = {"g++(x.1.a.log", "g++(x.2.a.log"};
    Make("g++(x.1.a.log", 900);
    Make("g++(x.2.a.log", 800);
    EXPECT_EQ(vul::tools::RemoveOldLogFiles(temp.Path(), "g++(x", 1), 0);
    EXPECT_EQ(Remaining(), (std::vector<std::string>{"g++(x.2.a.log"}));
}

TEST_F(RemoveOldLogFilesTest, LinksToFilesCountFoldersDoNot)
{
    all = {"p.1.a.log", "p.2.a.log", "p.3.a.log"};
    Make("p.1.a.log", 900);
    ASSERT_EQ(::mkdir((temp / "p.2.a.log").c_str(), 0700), 0);
    ASSERT_EQ(::symlink((temp / "p.1.a.log").c_str(), (temp / "p.3.a.log").c_str()), 0);
    // The file and the link make two against a limit of 1, so one is removed. Had the folder
    // counted as well, two would have had to go.
    EXPECT_EQ(vul::tools::RemoveOldLogFiles(temp.Path(), "p", 1), 0);
    // The folder and one of the other two remain. If the file was the one removed, the link now
    // leads nowhere but is still found.
    EXPECT_EQ(Remaining().size(), 2u);
}

TEST_F(RemoveOldLogFilesTest, MissingFolderGivesTheExceptionCode)
{
    // The failure to read the folder comes back as a result code and does not leave the function
    // as an exception.
    EXPECT_EQ(vul::tools::RemoveOldLogFiles(temp / "missing", "mivo-gui", 5), oxa::errUnknownException);
}

}  // namespace
