// Local users, the product groups and the product role that they give.
#pragma once

#include <grp.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "oxa/result.h"
#include "oxa/string.h"
#include "oxa/vector.h"
#include "vul_common/user_role.h"

namespace vul::tools {

// The product groups, in the order admin, user, audit, no access. A member of the last one gets no
// role at all, whatever else it is a member of.
inline constexpr const char* ProductGroupNames[] = {"mivoadmin", "mivouser", "mivoaudit", "nomivo"};

using GroupMembers = std::unordered_set<std::string>;

// The group lookup, with the contract of getgrnam_r.
using GroupLookupFunction = std::function<int(const char*, struct group*, char*, std::size_t, struct group**)>;

// The members of a group (its member list; a user whose primary group it is but who is not listed
// is not a member). An unknown group gives an empty set; a failed lookup gives nothing. A lookup that
// reports a too-small buffer is repeated with a larger one.
std::optional<GroupMembers> LookupGroupMembers(const char* groupName, const GroupLookupFunction& lookup);
std::optional<GroupMembers> LookupGroupMembers(const char* groupName);

// The members of a group; empty when the group is unknown or cannot be read.
GroupMembers GetGroupMembers(const char* groupName);

// A snapshot of the members of the four product groups, read when the record is made.
struct ProductGroups {
    ProductGroups();
    explicit ProductGroups(const GroupLookupFunction& lookup);

    GroupMembers admin;
    GroupMembers user;
    GroupMembers audit;
    GroupMembers noAccess;
    // False when one of the lookups failed: the record then grants no role to anybody, so that
    // an error can never let a member of the no-access group in.
    bool complete = true;
};

// The role bits (vul::gui::UserRole) of a user: 0 for a member of "nomivo"; otherwise the sum of the
// roles of the groups listed; with none of them 2 (User), or 1 (Admin) for uid 0. 0 when the group
// record is incomplete.
std::uint32_t GetUserRole(const std::string& userName, std::uint32_t uid, const ProductGroups& groups);

// UID_MIN of the host's login definitions, 1000 when the file or the key is missing or malformed.
std::uint64_t GetMinUserUid();
std::uint64_t GetMinUserUid(const std::string& loginDefsPath);

struct LocalUser {
    oxa::types::string8_t name;
    oxa::types::string8_t homeDirectory;
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
    std::uint32_t role = 0;
};

using LocalUserList = oxa::types::vector_t<LocalUser>;

// root and the accounts whose uid is at least uidMin, in the order of the password database, each
// with its role. A failing password database gives a shorter list.
LocalUserList GetLocalUsers(std::uint64_t uidMin);

// The account name of a user id: 0; 0x8000004C for an unknown id; 0x8000004B for a failed lookup.
// out is emptied on failure. uid 0 is "root" without a lookup.
result_t GetUserName(std::uint32_t uid, std::string& out);

struct UserInfo {
    std::uint32_t uid = 0;
    oxa::types::string16_t name;
};

// The user id with its account name in UTF-16: 0, or 0x8000004B with out unchanged.
result_t GetUserInfo(std::uint32_t uid, UserInfo& out);
// The same for the real user id of the process.
result_t GetCurrentUserInfo(UserInfo& out);
std::optional<UserInfo> GetCurrentUser();

}  // namespace vul::tools
