// Roles from the product groups.
//
// The group rule is tested against fake user and group databases through nss_wrapper, never against
// the machine's own users and groups. nss_wrapper has to be preloaded before the process starts, so
// a test that needs it runs itself a second time: the first run (the "parent") writes the fake
// passwd and group files into a temporary folder and starts this executable again with
// --gtest_filter naming only the current test, NSS_WRAPPER_PASSWD / NSS_WRAPPER_GROUP pointing at
// the files and LD_PRELOAD set; the second run (the "child") sees the marker variable and runs the
// real checks; the parent passes when the child exits with 0.
//
// In an AddressSanitizer build the sanitizer runtime must be the first library of the process, so
// LD_PRELOAD is then "<the libasan that this process has loaded> <libnss_wrapper.so>"; the path of
// the loaded runtime is found with dl_iterate_phdr, so the same test works in a plain build (where
// no libasan is loaded and LD_PRELOAD holds nss_wrapper alone).
#include "vul_common/users_and_groups.h"

#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oxa/result.h"
#include "oxa/text.h"
#include "vul_common/tests/test_support.h"

namespace {

using vul::testing::TempDir;
using vul::testing::WriteFile;
using vul::tools::GetUserRole;
using vul::tools::GroupMembers;
using vul::tools::ProductGroups;

constexpr char kChildMarker[] = "VUL_COMMON_NSS_WRAPPED_TEST";

std::string CurrentTestName()
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

std::string LoadedAsanRuntime()
{
    std::string found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const char* name = info->dlpi_name;
            if (name != nullptr && std::strstr(name, "libasan.so") != nullptr) {
                *static_cast<std::string*>(data) = name;
                return 1;
            }
            return 0;
        },
        &found);
    return found;
}

class NssWrapperTest : public testing::Test {
protected:
    static constexpr const char* kPasswd =
        "root:x:0:0:root:/root:/bin/sh\n"
        "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n"
        "alice:x:1000:1000::/home/alice:/bin/sh\n"
        "bob:x:1001:1001::/home/bob:/bin/sh\n"
        "carol:x:1002:1002::/home/carol:/bin/sh\n"
        "dave:x:1003:1003::/home/dave:/bin/sh\n"
        "eve:x:1004:1004::/home/eve:/bin/sh\n"
        "frank:x:1005:2001::/home/frank:/bin/sh\n"
        "grace:x:1006:1006::/home/grace:/bin/sh\n"
        "sysacct:x:999:999::/:/usr/sbin/nologin\n";

    // alice admin; bob user+audit; carol all three; dave audit; eve admin but denied; frank has
    // mivoadmin as primary group only; grace in no product group.
    static std::string Groups(const std::string& extraUserMembers = "")
    {
        return "root:x:0:\n"
               "mivoadmin:x:2001:alice,carol,eve\n"
               "mivouser:x:2002:bob,carol" + extraUserMembers + "\n"
               "mivoaudit:x:2003:bob,carol,dave\n"
               "nomivo:x:2004:eve\n";
    }

    // In the parent: runs this test again in a child under nss_wrapper and returns true. In the
    // child: returns false, and the test goes on with its checks.
    bool RanInChild(const std::string& passwd, const std::string& group)
    {
        const char* marker = std::getenv(kChildMarker);
        if (marker != nullptr && CurrentTestName() == marker) {
            // Make sure the fake databases are really in use before trusting any answer.
            EXPECT_NE(::getgrnam("mivoadmin"), nullptr) << "nss_wrapper is not active";
            return false;
        }

#ifndef VUL_NSS_WRAPPER_LIBRARY
        GTEST_SKIP() << "libnss_wrapper was not found when the tests were configured";
        return true;
#else
        WriteFile(temp / "passwd", passwd);
        WriteFile(temp / "group", group);

        std::string preload = VUL_NSS_WRAPPER_LIBRARY;
        const std::string asan = LoadedAsanRuntime();
        if (!asan.empty())
            preload = asan + " " + preload;

        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("NSS_WRAPPER_", 0) != 0)
                env.push_back(entry);
        }
        env.push_back("LD_PRELOAD=" + preload);
        env.push_back("NSS_WRAPPER_PASSWD=" + (temp / "passwd"));
        env.push_back("NSS_WRAPPER_GROUP=" + (temp / "group"));
        env.push_back(std::string(kChildMarker) + "=" + CurrentTestName());

        const std::string filter = "--gtest_filter=" + CurrentTestName();
        std::vector<char*> argv = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(filter.c_str()), nullptr};
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        const pid_t child = ::fork();
        if (child == 0) {
            ::execve("/proc/self/exe", argv.data(), envp.data());
            ::_exit(127);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the checks under nss_wrapper failed (see the child's output above), status " << status;
        return true;
#endif
    }

    TempDir temp;
};

TEST_F(NssWrapperTest, RolesFollowTheGroupMemberLists)
{
    if (RanInChild(kPasswd, Groups()))
        return;

    const ProductGroups groups;
    EXPECT_TRUE(groups.complete);
    EXPECT_EQ(groups.admin, (GroupMembers{"alice", "carol", "eve"}));

    const std::map<std::string, std::uint32_t> expected = {
        {"alice", 1}, {"bob", 6}, {"carol", 7}, {"dave", 4}, {"eve", 0}, {"frank", 2}, {"grace", 2}};
    std::uint32_t uid = 1000;
    for (const auto& [name, role] : expected)
        EXPECT_EQ(GetUserRole(name, uid++, groups), role) << name;
    EXPECT_EQ(GetUserRole("root", 0, groups), 1u);
}

TEST_F(NssWrapperTest, DenyGroupWinsForRootToo)
{
    if (RanInChild(kPasswd, "mivoadmin:x:2001:root\nmivouser:x:2002:\nmivoaudit:x:2003:\nnomivo:x:2004:root\n"))
        return;
    const ProductGroups groups;
    EXPECT_TRUE(groups.complete);
    EXPECT_EQ(GetUserRole("root", 0, groups), 0u);
}

TEST_F(NssWrapperTest, MissingProductGroupsCountAsEmpty)
{
    if (RanInChild(kPasswd, "root:x:0:\nmivoadmin:x:2001:alice\n"))
        return;
    const ProductGroups groups;
    EXPECT_TRUE(groups.complete);
    EXPECT_EQ(GetUserRole("alice", 1000, groups), 1u);
    EXPECT_EQ(GetUserRole("grace", 1006, groups), 2u);
    EXPECT_EQ(GetUserRole("root", 0, groups), 1u);
    EXPECT_TRUE(vul::tools::GetGroupMembers("nomivo").empty());
}

TEST_F(NssWrapperTest, GroupLargerThanTheFirstBufferIsReadInFull)
{
    std::string many;
    for (int i = 0; i < 3000; ++i)
        many += ",member" + std::to_string(i);  // about 30 KB of member names
    if (RanInChild(kPasswd, Groups(many + ",grace")))
        return;

    const ProductGroups groups;
    EXPECT_TRUE(groups.complete);
    EXPECT_EQ(groups.user.size(), 3003u);
    EXPECT_EQ(GetUserRole("grace", 1006, groups), 2u);
    EXPECT_EQ(GetUserRole("member2999", 5000, groups), 2u);
}

TEST_F(NssWrapperTest, LocalUsersAreRootAndOrdinaryAccounts)
{
    if (RanInChild(kPasswd, Groups()))
        return;

    const vul::tools::LocalUserList users = vul::tools::GetLocalUsers(1000);
    std::vector<std::string> names;
    for (const vul::tools::LocalUser& user : users)
        names.push_back(user.name.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"root", "alice", "bob", "carol", "dave", "eve", "frank", "grace"}));
    ASSERT_EQ(users.size(), 8u);
    EXPECT_STREQ(users[1].homeDirectory.c_str(), "/home/alice");
    EXPECT_EQ(users[1].uid, 1000u);
    EXPECT_EQ(users[6].gid, 2001u);
    EXPECT_EQ(users[0].role, 1u);
    EXPECT_EQ(users[2].role, 6u);
    EXPECT_EQ(users[5].role, 0u);

    EXPECT_EQ(vul::tools::GetLocalUsers(1).size(), 10u);
}

TEST_F(NssWrapperTest, UserNamesAndInfo)
{
    if (RanInChild(kPasswd, Groups()))
        return;

    std::string name = "old";
    EXPECT_EQ(vul::tools::GetUserName(1002, name), 0);
    EXPECT_EQ(name, "carol");
    EXPECT_EQ(vul::tools::GetUserName(0, name), 0);
    EXPECT_EQ(name, "root");
    EXPECT_EQ(vul::tools::GetUserName(4242, name), oxa::errNotFound);
    EXPECT_EQ(name, "");

    vul::tools::UserInfo info;
    EXPECT_EQ(vul::tools::GetUserInfo(1003, info), 0);
    EXPECT_EQ(info.uid, 1003u);
    EXPECT_EQ(oxa::text::Utf16ToUtf8(info.name), "dave");
    EXPECT_EQ(vul::tools::GetUserInfo(4242, info), oxa::errUnspecified);
    EXPECT_EQ(info.uid, 1003u) << "a failure keeps the record";
    EXPECT_EQ(oxa::text::Utf16ToUtf8(info.name), "dave");
}

// A lookup that reports an error must never fall back to a role.
struct FakeLookup {
    std::map<std::string, std::vector<std::string>> groups;
    std::map<std::string, int> errors;  // group -> errno to report
    int rangeErrorsLeft = 0;            // ERANGE answers before a real one
    std::vector<std::size_t> bufferSizes;

    vul::tools::GroupLookupFunction Function()
    {
        return [this](const char* name, struct group* entry, char* buffer, std::size_t size, struct group** result) {
            *result = nullptr;
            bufferSizes.push_back(size);
            if (rangeErrorsLeft != 0) {
                if (rangeErrorsLeft > 0)
                    --rangeErrorsLeft;
                return ERANGE;
            }
            if (auto error = errors.find(name); error != errors.end())
                return error->second;
            auto found = groups.find(name);
            if (found == groups.end())
                return 0;
            // gr_mem pointers first, then the names, all inside the caller's buffer.
            char** members = reinterpret_cast<char**>(buffer);
            char* text = buffer + (found->second.size() + 1) * sizeof(char*);
            for (std::size_t i = 0; i < found->second.size(); ++i) {
                std::strcpy(text, found->second[i].c_str());
                members[i] = text;
                text += found->second[i].size() + 1;
            }
            members[found->second.size()] = nullptr;
            entry->gr_name = const_cast<char*>("fake");
            entry->gr_mem = members;
            *result = entry;
            return 0;
        };
    }
};

TEST(GroupLookupFailure, FailedLookupGivesNoRole)
{
    for (const char* failing : vul::tools::ProductGroupNames) {
        FakeLookup lookup;
        lookup.groups = {{"mivoadmin", {"alice"}}, {"mivoaudit", {"dave"}}};
        lookup.errors[failing] = EIO;
        const ProductGroups groups(lookup.Function());
        EXPECT_FALSE(groups.complete) << failing;
        EXPECT_EQ(GetUserRole("alice", 1000, groups), 0u) << failing;
        EXPECT_EQ(GetUserRole("grace", 1006, groups), 0u) << failing;
        EXPECT_EQ(GetUserRole("root", 0, groups), 0u) << failing;
    }
}

TEST(GroupLookupFailure, TooSmallBufferIsRetriedWithALargerOne)
{
    FakeLookup lookup;
    lookup.groups = {{"mivoaudit", {"dave"}}};
    lookup.rangeErrorsLeft = 2;
    const std::optional<GroupMembers> members = vul::tools::LookupGroupMembers("mivoaudit", lookup.Function());
    ASSERT_TRUE(members);
    EXPECT_EQ(*members, (GroupMembers{"dave"}));
    EXPECT_EQ(lookup.bufferSizes, (std::vector<std::size_t>{16384, 32768, 65536}));
}

TEST(GroupLookupFailure, EndlessTooSmallBufferFailsInTheEnd)
{
    FakeLookup lookup;
    lookup.rangeErrorsLeft = -1;
    EXPECT_FALSE(vul::tools::LookupGroupMembers("mivoadmin", lookup.Function()));
    EXPECT_EQ(lookup.bufferSizes.back(), std::size_t{16} << 20);
    const ProductGroups groups(lookup.Function());
    EXPECT_FALSE(groups.complete);
    EXPECT_EQ(GetUserRole("grace", 1006, groups), 0u);
}

TEST(GroupLookupFailure, UnknownGroupIsEmptyNotAFailure)
{
    FakeLookup lookup;
    const std::optional<GroupMembers> members = vul::tools::LookupGroupMembers("nomivo", lookup.Function());
    ASSERT_TRUE(members);
    EXPECT_TRUE(members->empty());
    const ProductGroups groups(lookup.Function());
    EXPECT_TRUE(groups.complete);
    EXPECT_EQ(GetUserRole("grace", 1006, groups), 2u);
    EXPECT_EQ(GetUserRole("root", 0, groups), 1u);
}

TEST(GetMinUserUid, ReadsUidMinFromLoginDefs)
{
    TempDir temp;
    struct Case {
        const char* content;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {"UID_MIN 500\n", 500},
        {"UID_MIN\t\t\t 1000\n", 1000},
        {"UID_MIN abc\nUID_MIN 1200\n", 1200},
        {"UID_MIN 12x\n", 1000},
        {"#UID_MIN 500\n", 1000},
        {"# UID_MIN 500\nUID_MAX 60000\n", 1000},
        {"SYS_UID_MIN 100\n\nUID_MIN 2000 trailing words\n", 2000},
        {"UID_MIN\n", 1000},
        {"", 1000},
    };
    for (const Case& c : cases) {
        WriteFile(temp / "login.defs", c.content);
        EXPECT_EQ(vul::tools::GetMinUserUid(temp / "login.defs"), c.expected) << c.content;
    }
    EXPECT_EQ(vul::tools::GetMinUserUid(temp / "missing"), 1000u);
}

}  // namespace
