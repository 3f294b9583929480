/*
 * Exercises the system helpers: key and value parsing, process locale, install state, upgrade
 * information, masks, file identity, clocks, arguments and process owners. File-based helpers work
 * on a temporary folder whose paths are passed in, so the state of the real system does not matter
 * to them. The process owner lookup runs against a service locator with a fake process manager,
 * and a recording tracer shows which failures were reported. Several helpers return 0 for yes or
 * success and something else otherwise, so the expected numbers must not be read as booleans.
 */
#include "vul_common/system_tools.h"

#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/recording_tracer.h"
#include "oxa/text.h"
#include "vul_common/process_manager.h"
#include "vul_common/tests/test_support.h"

namespace {

using vul::testing::TempDir;
using vul::testing::WriteFile;
using vul::tools::GlobMatch;

TEST(SplitKeyValue, SplitsAtTheFirstEqualsAndTrims)
{
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    };
    // The split comes first and the trimming second, so "k==v" keeps its second equals sign in the
    // value, and blanks inside a value survive. "  =x" is accepted with an empty key because
    // something stands before the sign, even if only blanks.
    const Case cases[] = {{"a = b", "a", "b"}, {"k==v", "k", "=v"}, {"  =x", "", "x"},
                          {"key=", "key", ""}, {"\tname\t=\t value with blanks \t", "name", "value with blanks"}};
    for (const Case& c : cases) {
        // Both start with a text so that an output left unwritten would show, as with the empty
        // value of "key=".
        std::string key = "old";
        std::string value = "old";
        vul::tools::SplitKeyValue(c.line, key, value);
        EXPECT_EQ(key, c.key) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

TEST(SplitKeyValue, LineWithoutKeyThrowsWithTheLine)
{
    // An equals sign in the very first place counts as no key, in contrast to "  =x" above.
    for (const char* line : {"=value", "no equals sign", ""}) {
        std::string key;
        std::string value;
        try {
            vul::tools::SplitKeyValue(line, key, value);
            ADD_FAILURE() << line;
        } catch (const vul::tools::InvalidKeyValueException& e) {
            // The exception text is the line itself with nothing added, also when the line is
            // empty.
            EXPECT_STREQ(e.what(), line);
        }
    }
}

TEST(SetProcessLocale, EmptyNameSelectsC)
{
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    EXPECT_EQ(vul::tools::SetProcessLocale(""), 0);
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    // The environment variable is set along with the locale, so child processes that inherit the
    // environment get the same choice.
    EXPECT_STREQ(std::getenv("LC_ALL"), "C");
    EXPECT_EQ(vul::tools::SetProcessLocale(nullptr), 0);
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");

    // Needs this locale to be installed on the machine that runs the tests.
    EXPECT_EQ(vul::tools::SetProcessLocale("en_US.UTF-8"), 0);
    EXPECT_STREQ(std::getenv("LC_ALL"), "en_US.UTF-8");

    // A name the system does not know gives an error and leaves the environment variable at the
    // last good value.
    EXPECT_EQ(vul::tools::SetProcessLocale("xx_NOT.A-LOCALE"), oxa::errUnspecified);
    EXPECT_STREQ(std::getenv("LC_ALL"), "en_US.UTF-8");
    std::setlocale(LC_ALL, before.c_str());
    ::unsetenv("LC_ALL");
}

TEST(GetExecutablePath, IsTheRunningTestProgram)
{
    // The path must be absolute and contain the name of the test program, so renaming that program
    // means changing the text here.
    const oxa::types::string8_t path = vul::tools::GetExecutablePath();
    EXPECT_EQ(path.c_str()[0], '/');
    EXPECT_NE(std::string(path.c_str()).find("vul_common_tests"), std::string::npos) << path.c_str();
}

TEST(WriteDumpAndDie, TracesAndRaisesSigsegv)
{
    // The statement runs in a child process, so the crash does not end the test run. The empty
    // pattern accepts any error output; what counts is that the child dies.
    EXPECT_DEATH(
        {
            auto tracer = oxa::testing::RecordingTracer::Create();
            auto locator = oxa::testing::MapServiceLocator::Create();
            locator->Register<oxa::ITracer>(tracer.get());
            vul::tools::WriteDumpAndDie(locator.get());
        },
        "");
}

// Each test gets its own fixture object and with it an empty folder, in which links are added and
// removed to step through the states.
class InstallStateTest : public testing::Test {
protected:
    void Link(const char* name, const char* target)
    {
        // The target is only stored as text and need not exist. A failed assertion here leaves
        // this helper but does not stop the calling test.
        ASSERT_EQ(::symlink(target, (temp / name).c_str()), 0);
    }
    std::int32_t State() { return vul::tools::GetInstallState(temp.Path()); }

    TempDir temp;
};

// The folder changes step by step, so each expected number depends on the links left by the lines
// before it; moving a line changes the results after it.
TEST_F(InstallStateTest, LinkCombinations)
{
    EXPECT_EQ(State(), 0);
    // The name alone is not enough: a plain file called install-current gives the same 0 as an
    // empty folder.
    WriteFile(temp / "install-current", "not a link");
    EXPECT_EQ(State(), 0);
    ::unlink((temp / "install-current").c_str());

    // symlink fails if the name exists, which is why the plain file is removed first.
    Link("install-current", "/opt/a");
    EXPECT_EQ(State(), 1);
    Link("install-upgrade", "/opt/b");
    EXPECT_EQ(State(), 2);
    Link("install-previous", "/opt/a");
    EXPECT_EQ(State(), 3);
    ::unlink((temp / "install-upgrade").c_str());
    // Current and previous remain, without upgrade.
    EXPECT_EQ(State(), 4);
    Link("install-failed", "/opt/c");
    EXPECT_EQ(State(), 5);  // current and previous name the same target
    ::unlink((temp / "install-previous").c_str());
    // The previous link now names /opt/other while current names /opt/a. With a failed link
    // present, this difference turns 5 into 6.
    Link("install-previous", "/opt/other");
    EXPECT_EQ(State(), 6);
    // Adding upgrade changes nothing while failed is present and the previous target differs.
    Link("install-upgrade", "/opt/b");
    EXPECT_EQ(State(), 6);
    ::unlink((temp / "install-previous").c_str());
    // Without previous, the failed link gives 8 together with upgrade and 7 without it.
    EXPECT_EQ(State(), 8);
    ::unlink((temp / "install-upgrade").c_str());
    EXPECT_EQ(State(), 7);

    // A plain file in place of a link does not count as one.
    WriteFile(temp / "install-previous", "x");
    EXPECT_EQ(State(), 7);

    ::mkdir((temp / "upgrade.ini").c_str(), 0700);
    // upgrade.ini outranks the links: current and failed are still there and gave 7 a moment ago.
    EXPECT_EQ(State(), 9);
}

TEST(ReadUpgradeInfo, TopLevelKeysOnly)
{
    TempDir temp;
    // A missing file gives an empty result, which differs from the present but blank record
    // further down.
    EXPECT_FALSE(vul::tools::ReadUpgradeInfo(temp / "upgrade.ini"));

    // Version appears twice, but the second one belongs to a section, so it neither replaces the
    // first nor counts as a duplicate. Blanks around the equals sign go, while the one inside the
    // command stays.
    WriteFile(temp / "upgrade.ini", "Version=1.4.0.100\nRestartCommand = /bin/restart now\n[Section]\nVersion=9\n");
    auto info = vul::tools::ReadUpgradeInfo(temp / "upgrade.ini");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->version, "1.4.0.100");
    EXPECT_EQ(info->restartCommand, "/bin/restart now");

    WriteFile(temp / "upgrade.ini", "[Section]\nVersion=9\n");
    // The file exists but has no keys above its first section, so the record is there with empty
    // texts.
    info = vul::tools::ReadUpgradeInfo(temp / "upgrade.ini");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->version, "");
    EXPECT_EQ(info->restartCommand, "");

    WriteFile(temp / "upgrade.ini", "Version=1\nVersion=2\n");
    // The same key twice at the top level is an error, not a case where the last one wins.
    EXPECT_THROW(vul::tools::ReadUpgradeInfo(temp / "upgrade.ini"), std::exception);
}

TEST(IsContainerInstallation, MarkerPresence)
{
    TempDir temp;
    EXPECT_FALSE(vul::tools::IsContainerInstallation(temp / ".containerenv"));
    // An empty file is enough; only its presence matters.
    WriteFile(temp / ".containerenv", "");
    EXPECT_TRUE(vul::tools::IsContainerInstallation(temp / ".containerenv"));
}

TEST(IsKernelModuleLoaded, PrefixOfALine)
{
    TempDir temp;
    WriteFile(temp / "modules", "ext4 1 2 - Live 0x0\nredirfs_ext 3 0 - Live 0x0\n");
    // 0 means loaded and 1 means not loaded, so the result must not be used directly as a
    // condition. A missing list gives an error code instead of "not loaded".
    EXPECT_EQ(vul::tools::IsKernelModuleLoaded("ext4", temp / "modules"), 0);
    EXPECT_EQ(vul::tools::IsKernelModuleLoaded("redirfs", temp / "modules"), 0);  // prefix counts
    EXPECT_EQ(vul::tools::IsKernelModuleLoaded("xfs", temp / "modules"), 1);
    EXPECT_EQ(vul::tools::IsKernelModuleLoaded("ext4", temp / "missing"), oxa::errFileNotFound);
}

TEST(GlobMatch, Table)
{
    struct Case {
        const char* pattern;
        const char* text;
        int flags;
        int expected;
    };
    // A result of 0 is a match and 1 is none. Flag 1 stops wildcards at a slash, 2 makes the
    // backslash an ordinary character, and 4 demands that a leading dot be written out. Flags add
    // up: with 5, a dot after a slash counts as leading too, so "a/?x" fails on "a/.x", while with
    // 4 alone it matches. Brackets have no special meaning, and a lone backslash at the end stands
    // for itself.
    const Case cases[] = {
        {"*.log", "a/b.log", 0, 0},
        {"*.log", "a/b.log", 1, 1},
        {"*/*.log", "a/b.log", 1, 0},
        {"?x", ".x", 4, 1},
        {"?x", ".x", 0, 0},
        {"*x", ".x", 4, 1},
        {"a/?x", "a/.x", 5, 1},
        {"a/?x", "a/.x", 4, 0},
        {"a\\*", "a*", 0, 0},
        {"a\\*", "ab", 0, 1},
        {"a\\*", "a\\b", 2, 0},
        {"a\\", "a\\", 0, 0},
        {"a?c", "abc", 0, 0},
        {"a?c", "a/c", 1, 1},
        {"a**b", "axxb", 0, 0},
        {"*", "", 0, 0},
        {"", "", 0, 0},
        {"", "a", 0, 1},
        {"abc", "ab", 0, 1},
        {"[ab]", "[ab]", 0, 0},
        {"[ab]", "a", 0, 1},
        {"*/", "dir/", 1, 0},
        {"*/", "dir", 1, 1},
        {"/tmp/*", "/tmp/x/y", 1, 1},
        {"/tmp/*", "/tmp/x/y", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlobMatch(c.pattern, c.text, c.flags), c.expected) << c.pattern << " " << c.text << " " << c.flags;
}

TEST(MatchMask, MasksAndLists)
{
    using oxa::types::string8_t;
    EXPECT_EQ(vul::tools::MatchMask(string8_t("*.txt"), string8_t("a.txt")), 0);
    EXPECT_EQ(vul::tools::MatchMask(string8_t("*.txt"), string8_t("a.log")), oxa::errUnspecified);

    vul::tools::TextList texts;
    // An empty list matches nothing, not even "*".
    EXPECT_EQ(vul::tools::MatchMaskAny(string8_t("*"), texts), oxa::errUnspecified);
    texts.push_back(string8_t("/var/x"));
    texts.push_back(string8_t("/tmp/x"));
    EXPECT_EQ(vul::tools::MatchMaskAny(string8_t("/tmp/*"), texts), 0);
    EXPECT_EQ(vul::tools::MatchMaskAny(string8_t("/home/*"), texts), oxa::errUnspecified);
    EXPECT_EQ(vul::tools::MatchAbsoluteMaskAny("tmp/*", 5, texts), 0);
    EXPECT_EQ(vul::tools::MatchAbsoluteMaskAny("/tmp/*", 6, texts), 0);
    EXPECT_EQ(vul::tools::MatchAbsoluteMaskAny("", 0, texts), oxa::errUnspecified);
    // An unclosed bracket and a final backslash are valid, in line with GlobMatch taking both
    // literally.
    EXPECT_TRUE(vul::tools::IsValidMask("*[\\"));
}

TEST(GetLastNameComponent, Table)
{
    EXPECT_EQ(vul::tools::GetLastNameComponent("a.b.c"), "c");
    // A final dot means that the last component is empty, while a text without dots is returned
    // whole.
    EXPECT_EQ(vul::tools::GetLastNameComponent("a.b."), "");
    EXPECT_EQ(vul::tools::GetLastNameComponent("abc"), "abc");
}

TEST(IsSameFile, ByIdentity)
{
    TempDir temp;
    using oxa::types::string8_t;
    // Both files have the same content, so a comparison by content would wrongly call them equal.
    WriteFile(temp / "file", "x");
    WriteFile(temp / "other", "x");
    ASSERT_EQ(::symlink((temp / "file").c_str(), (temp / "link").c_str()), 0);
    EXPECT_TRUE(vul::tools::IsSameFile(string8_t(temp / "file"), string8_t(temp / "link")));
    EXPECT_TRUE(vul::tools::IsSameFile(string8_t(temp / "file"), string8_t(temp.Path() + "/./file")));
    EXPECT_FALSE(vul::tools::IsSameFile(string8_t(temp / "file"), string8_t(temp / "other")));
    // A path that does not exist is the same as nothing and causes no error.
    EXPECT_FALSE(vul::tools::IsSameFile(string8_t(temp / "file"), string8_t(temp / "missing")));

    // The missing entry comes first to show that it does not end the search; the link then matches
    // the second entry.
    const std::vector<std::string> executables = {temp / "missing", temp / "file"};
    EXPECT_TRUE(vul::tools::IsProductExecutable(string8_t(temp / "link"), executables));
    EXPECT_FALSE(vul::tools::IsProductExecutable(string8_t(temp / "other"), executables));
}

TEST(MonotonicTime, NeverGoesBack)
{
    const std::int64_t first = vul::tools::GetMonotonicNanoseconds();
    const std::int64_t second = vul::tools::GetMonotonicNanoseconds();
    EXPECT_GT(first, 0);
    // Two quick readings may be equal, so the second only has to be no smaller.
    EXPECT_GE(second, first);
    // The division rounds down and the seconds are read later, so they cannot be below it:
    // 1999999999 ns gives 1.
    EXPECT_EQ(vul::tools::GetMonotonicSeconds() >= first / 1000000000, true);
}

TEST(ReadNextArgument, StopsAtOptions)
{
    char prog[] = "prog";
    char file[] = "--file";
    char other[] = "--other";
    char value[] = "value";
    char* argv[] = {prog, file, value, other, nullptr};
    int index = 1;
    std::string out = "old";
    // The index moves on first and the argument is read there, so starting at "--file" (1) it
    // takes "value" at 2.
    EXPECT_TRUE(vul::tools::ReadNextArgument(4, argv, index, out));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(out, "value");
    // The index moves even on failure, here onto "--other", while the output keeps its old text.
    EXPECT_FALSE(vul::tools::ReadNextArgument(4, argv, index, out));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(out, "value");
    // Index 4 equals the argument count, so there is nothing left to read.
    EXPECT_FALSE(vul::tools::ReadNextArgument(4, argv, index, out));
    EXPECT_EQ(index, 4);

    char* argv2[] = {prog, file, other, nullptr};
    index = 1;
    EXPECT_FALSE(vul::tools::ReadNextArgument(3, argv2, index, out));
    EXPECT_EQ(index, 2);
}

// A process manager that knows one process.
class FakeProcess final : public oxa::IProcessInformation {
public:
    // The fake is a member of its manager, so counting down never deletes it. The count starts at
    // 1 and must be back there once callers have released their references.
    std::uint32_t AddRef() override { return ++refs; }
    std::uint32_t Release() override { return --refs; }
    result_t QueryInterface(oxa::iid_t, void**) override { return oxa::errInterfaceNotSupported; }
    result_t GetInformation(oxa::ProcessInformationRecord& record) override
    {
        // The record is filled in even when the answer is an error, so a caller has to go by the
        // result code.
        record.uid = 0;
        return answer;
    }
    std::uint32_t refs = 1;
    result_t answer = 0;
};

class FakeProcessManager final : public oxa::IProcessManager {
public:
    std::uint32_t AddRef() override { return ++refs; }
    std::uint32_t Release() override { return --refs; }
    result_t QueryInterface(oxa::iid_t, void**) override { return oxa::errInterfaceNotSupported; }
    result_t GetInformation(std::uint32_t pid, oxa::IProcessInformation** out) override
    {
        if (pid != 42)
            return oxa::errNotFound;
        // The caller receives its own reference and has to release it.
        process.AddRef();
        *out = &process;
        return 0;
    }
    std::uint32_t refs = 1;
    FakeProcess process;
};

TEST(GetProcessUserInfo, OwnerThroughTheProcessManager)
{
    auto tracer = oxa::testing::RecordingTracer::Create();
    auto locator = oxa::testing::MapServiceLocator::Create();
    locator->Register<oxa::ITracer>(tracer.get());

    vul::tools::UserInfo info;
    // No process manager is registered yet. Error codes are negative, so the sign is enough to
    // tell failure.
    EXPECT_LT(vul::tools::GetProcessUserInfo(locator.get(), 42, info), 0);
    ASSERT_EQ(tracer->Texts().size(), 1u);
    // The trace contains the failed expression as source text, so rewording that call in the
    // helper changes what is expected here.
    EXPECT_NE(tracer->Texts()[0].find("(oxa::GetInterface(sl, manager.Ref())),(OXA_SUCCEEDED(_result)) failed: "),
              std::string::npos)
        << tracer->Texts()[0];
    EXPECT_NE(tracer->Texts()[0].find("Cannot get IProcessManager interface"), std::string::npos);

    FakeProcessManager manager;
    // The pointer is cast to the interface first, since it is registered under that interface's
    // identifier.
    locator->RegisterRaw(oxa::iidProcessManager, &manager, static_cast<oxa::IProcessManager*>(&manager));
    tracer->Clear();
    // The manager's own error code is passed on unchanged, with one trace that names the process.
    EXPECT_EQ(vul::tools::GetProcessUserInfo(locator.get(), 7, info), oxa::errNotFound);
    ASSERT_EQ(tracer->Texts().size(), 1u);
    EXPECT_NE(tracer->Texts()[0].find("Cannot get IProcessInformation for pid: 7"), std::string::npos);

    EXPECT_EQ(vul::tools::GetProcessUserInfo(locator.get(), 42, info), 0);
    EXPECT_EQ(info.uid, 0u);
    // The fake supplies only user id 0; the name comes from looking that id up.
    EXPECT_EQ(oxa::text::Utf16ToUtf8(info.name), "root");
    EXPECT_TRUE(vul::tools::GetProcessUser(locator.get(), 42));

    // From here the process is found but refuses its information, which gives a different trace
    // from an unknown process.
    manager.process.answer = oxa::errAccessDenied;
    tracer->Clear();
    EXPECT_EQ(vul::tools::GetProcessUserInfo(locator.get(), 42, info), oxa::errAccessDenied);
    EXPECT_NE(tracer->SingleText().find("Cannot get info for pid: 42"), std::string::npos);
    EXPECT_FALSE(vul::tools::GetProcessUser(locator.get(), 42));
    EXPECT_EQ(manager.process.refs, 1u) << "every reference handed out is released";
    // The manager was declared after the locator and is destroyed before it, so its registration
    // is dropped while it still exists.
    locator->Clear();
}

}  // namespace
