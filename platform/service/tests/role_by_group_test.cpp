// The role the service gives the calling user comes from the peer's uid and the product's group
// rule. The service runs under nss_wrapper with fake passwd and group files, so the machine's own
// users and groups are never looked at.
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/service/tests/service_harness.h"

namespace mivo::standin::testing {
namespace {

struct RoleCase {
    const char* name;
    std::vector<const char*> groupsWithMe;  // product groups that list the calling user
    std::uint32_t role;                     // expected; ~0u: what the rule gives a user in no group
};

TEST(RoleByGroup, TheCallingUsersGroupsGiveTheRole) {
#ifndef MIVO_NSS_WRAPPER_LIBRARY
    GTEST_SKIP() << "libnss_wrapper was not found when the tests were configured";
#else
    const std::uint32_t uid = ::getuid();
    // Root's name never comes from the database; anybody else gets a name of the fake one.
    const std::string me = uid == 0 ? "root" : "mivotester";
    const std::uint32_t noGroupRole = uid == 0 ? 1 : 2;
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
    std::string preload = MIVO_NSS_WRAPPER_LIBRARY;
    const std::string asan = LoadedAsanRuntime();
    if (!asan.empty()) preload = asan + " " + preload;
    for (const RoleCase& c : cases) {
        TempDir dir;
        WriteFile(dir.File("passwd"), "root:x:0:9001:root:/root:/bin/sh\n" + std::string("mivotester:x:") +
                                          std::to_string(uid == 0 ? 4321 : uid) + ":9001::/home/t:/bin/sh\n");
        std::string groups;
        const char* productGroups[] = {"mivoadmin", "mivouser", "mivoaudit", "nomivo", "othergroup"};
        int gid = 9001;
        for (const char* group : productGroups) {
            std::string members = "someoneelse";
            for (const char* mine : c.groupsWithMe)
                if (std::string(mine) == group) members += "," + me;
            groups += std::string(group) + ":x:" + std::to_string(gid++) + ":" + members + "\n";
        }
        WriteFile(dir.File("group"), groups);
        ServiceProcess service(dir, {},
                               {"LD_PRELOAD=" + preload, "NSS_WRAPPER_PASSWD=" + dir.File("passwd"),
                                "NSS_WRAPPER_GROUP=" + dir.File("group")});
        ASSERT_TRUE(service.Running()) << c.name;
        Client client(service.Socket());
        std::uint32_t role = 99;
        ASSERT_EQ(client.Role(role), 0) << c.name;
        EXPECT_EQ(role, c.role == ~0u ? noGroupRole : c.role) << c.name;
        const Json::Value journal = service.Control("journal")["journal"];
        ASSERT_EQ(journal.size(), 1u) << c.name;
        EXPECT_EQ(journal[0]["outs"]["source"].asString(), "groups") << c.name;
        EXPECT_EQ(journal[0]["outs"]["user"].asString(), me) << c.name;
    }
#endif
}

}  // namespace
}  // namespace mivo::standin::testing
