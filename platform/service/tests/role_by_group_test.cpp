// The role the service gives the calling user comes from the peer's uid and the product's group
// rule. The service runs under nss_wrapper with fake passwd and group files, so the machine's own
// users and groups are never looked at.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/service/tests/service_harness.h"

namespace mivo::standin::testing {
namespace {

struct RoleCase {
    const char* name;
    std::vector<const char*> groupsWithMe;  // product groups that list the calling user
    std::uint32_t role;                     // expected; ~0u: what the rule gives a user in no group
};

#ifdef MIVO_NSS_WRAPPER_LIBRARY
// Fake passwd and group files in a folder of their own, and the service started over them.
class FakeDatabases {
public:
    FakeDatabases() {
        WriteFile(m_dir.File("passwd"), "root:x:0:9001:root:/root:/bin/sh\n" + std::string("mivotester:x:") +
                                            std::to_string(m_uid == 0 ? 4321 : m_uid) + ":9001::/home/t:/bin/sh\n");
    }

    // Root's name never comes from the database; anybody else gets a name of the fake one.
    const std::string me = ::getuid() == 0 ? "root" : "mivotester";

    // The product groups and "othergroup", each listing somebody else, and the calling user in the
    // groups given. The wrapper sees a new file by its time, in whole seconds: each new file is
    // dated a little later than the one before.
    void WriteGroups(const std::vector<const char*>& groupsWithMe) {
        std::string groups;
        int gid = 9001;
        for (const char* group : {"mivoadmin", "mivouser", "mivoaudit", "nomivo", "othergroup"}) {
            std::string members = "someoneelse";
            for (const char* mine : groupsWithMe)
                if (std::string(mine) == group) members += "," + me;
            groups += std::string(group) + ":x:" + std::to_string(gid++) + ":" + members + "\n";
        }
        WriteFile(m_dir.File("group"), groups);
        std::filesystem::last_write_time(m_dir.File("group"),
                                         std::filesystem::file_time_type::clock::now() +
                                             std::chrono::seconds(10 * ++m_written));
    }

    std::unique_ptr<ServiceProcess> StartService() {
        std::string preload = MIVO_NSS_WRAPPER_LIBRARY;
        const std::string asan = LoadedAsanRuntime();
        if (!asan.empty()) preload = asan + " " + preload;
        return std::make_unique<ServiceProcess>(
            m_dir, std::vector<std::string>{},
            std::vector<std::string>{"LD_PRELOAD=" + preload, "NSS_WRAPPER_PASSWD=" + m_dir.File("passwd"),
                                     "NSS_WRAPPER_GROUP=" + m_dir.File("group")});
    }

private:
    const std::uint32_t m_uid = ::getuid();
    TempDir m_dir;
    int m_written = 0;
};
#endif

TEST(RoleByGroup, TheCallingUsersGroupsGiveTheRole) {
#ifndef MIVO_NSS_WRAPPER_LIBRARY
    GTEST_SKIP() << "libnss_wrapper was not found when the tests were configured";
#else
    const std::uint32_t noGroupRole = ::getuid() == 0 ? 1 : 2;
    const RoleCase cases[] = {
        {"admin", {"mivoadmin"}, 1},
        {"user and audit", {"mivouser", "mivoaudit"}, 6},
        {"all three", {"mivoadmin", "mivouser", "mivoaudit"}, 7},
        {"audit only", {"mivoaudit"}, 4},
        {"no-access group wins", {"nomivo", "mivoadmin"}, 0},
        {"no product group", {}, ~0u},
        // The primary group (mivoadmin, below) without a listing does not count.
        {"primary group only", {"othergroup"}, ~0u},
    };
    for (const RoleCase& c : cases) {
        FakeDatabases databases;
        databases.WriteGroups(c.groupsWithMe);
        const auto service = databases.StartService();
        ASSERT_TRUE(service->Running()) << c.name;
        Client client(service->Socket());
        std::uint32_t role = 99;
        ASSERT_EQ(client.Role(role), 0) << c.name;
        EXPECT_EQ(role, c.role == ~0u ? noGroupRole : c.role) << c.name;
        const Json::Value journal = service->Control("journal")["journal"];
        ASSERT_EQ(journal.size(), 1u) << c.name;
        EXPECT_EQ(journal[0]["outs"]["source"].asString(), "groups") << c.name;
        EXPECT_EQ(journal[0]["outs"]["user"].asString(), databases.me) << c.name;
    }
#endif
}

// The groups are read once per connection: a change of the group file shows to the next connection,
// never in the middle of one (where the role would change under the window that asked for it).
TEST(RoleByGroup, AConnectionKeepsTheRoleItStartedWith) {
#ifndef MIVO_NSS_WRAPPER_LIBRARY
    GTEST_SKIP() << "libnss_wrapper was not found when the tests were configured";
#else
    FakeDatabases databases;
    databases.WriteGroups({"mivoadmin"});
    const auto service = databases.StartService();
    ASSERT_TRUE(service->Running());

    Client first(service->Socket());
    std::uint32_t role = 99;
    ASSERT_EQ(first.Role(role), 0);
    EXPECT_EQ(role, 1u);

    // The user moves from the administrators to the auditors.
    databases.WriteGroups({"mivoaudit"});
    ASSERT_EQ(first.Role(role), 0);
    EXPECT_EQ(role, 1u) << "the connection keeps the role it started with";

    Client second(service->Socket());
    ASSERT_EQ(second.Role(role), 0);
    EXPECT_EQ(role, 4u) << "a new connection reads the groups again";
    ASSERT_EQ(first.Role(role), 0);
    EXPECT_EQ(role, 1u);

    const Json::Value journal = service->Control("journal")["journal"];
    ASSERT_EQ(journal.size(), 4u);
    for (const Json::Value& entry : journal) {
        EXPECT_EQ(entry["outs"]["source"].asString(), "groups");
        EXPECT_EQ(entry["outs"]["user"].asString(), databases.me);
    }
#endif
}

}  // namespace
}  // namespace mivo::standin::testing
