/*
 * Reads the system's group and password databases and derives product roles from them.
 * ProductGroups takes a snapshot of four member lists through LookupGroupMembers, and GetUserRole
 * decides from that snapshot alone, without further lookups. A failed group lookup is kept apart
 * from an empty group, because it clears the complete flag and then every user gets no role.
 * GetLocalUsers joins the password entries with such a snapshot, and the remaining functions turn
 * a uid into a name or a user record.
 */
#include "vul_common/users_and_groups.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "oxa/text.h"
#include "vul_common/product_paths.h"

namespace vul::tools {

namespace {

constexpr std::size_t kLookupBufferSize = 16384;
// Groups with very many members need more; beyond this the lookup counts as failed.
constexpr std::size_t kMaxGroupBufferSize = std::size_t{16} << 20;
// Used when the login definitions cannot be opened or hold no valid UID_MIN line.
constexpr std::uint64_t kDefaultMinUserUid = 1000;

namespace roles = vul::gui::role_bits;

// glibc reports an unknown name as 0 with no entry; other NSS modules (nss_wrapper, for one)
// answer ENOENT instead.
template <class Entry>
bool IsNotFound(int rc, const Entry* found)
{
    return found == nullptr && (rc == 0 || rc == ENOENT);
}

}  // namespace

// Returns nullopt only when the lookup fails; an unknown group gives an empty set. Only the
// group's member list is read, so a user who has it merely as primary group does not appear.
std::optional<GroupMembers> LookupGroupMembers(const char* groupName, const GroupLookupFunction& lookup)
{
    std::vector<char> buffer(kLookupBufferSize);
    for (;;) {
        struct group entry {};
        struct group* found = nullptr;
        // Cleared so that an ERANGE left by an earlier call cannot be mistaken for the answer when
        // rc is -1.
        errno = 0;
        const int rc = lookup(groupName, &entry, buffer.data(), buffer.size(), &found);
        // Some NSS modules answer -1 with errno ERANGE instead of ERANGE itself.
        if (rc == ERANGE || (rc == -1 && errno == ERANGE)) {
            // The size doubles from 16384 up to 16 MiB, which is itself still tried, so a lookup
            // that keeps answering ERANGE ends after eleven attempts.
            if (buffer.size() >= kMaxGroupBufferSize)
                return std::nullopt;
            buffer.assign(buffer.size() * 2, '\0');
            continue;
        }
        if (rc != 0 && !IsNotFound(rc, found))
            return std::nullopt;

        GroupMembers members;
        if (found != nullptr && found->gr_mem != nullptr) {
            for (char** member = found->gr_mem; *member != nullptr; ++member)
                members.insert(*member);
        }
        return members;
    }
}

std::optional<GroupMembers> LookupGroupMembers(const char* groupName)
{
    return LookupGroupMembers(groupName, ::getgrnam_r);
}

// Failure and an empty group look the same here; callers that must tell them apart need
// LookupGroupMembers.
GroupMembers GetGroupMembers(const char* groupName)
{
    std::optional<GroupMembers> members = LookupGroupMembers(groupName);
    return members ? std::move(*members) : GroupMembers();
}

ProductGroups::ProductGroups() : ProductGroups(GroupLookupFunction(::getgrnam_r)) {}

ProductGroups::ProductGroups(const GroupLookupFunction& lookup)
{
    // Paired by index with ProductGroupNames, so both orders must change together.
    GroupMembers* const sets[] = {&admin, &user, &audit, &noAccess};
    for (std::size_t i = 0; i < 4; ++i) {
        std::optional<GroupMembers> members = LookupGroupMembers(ProductGroupNames[i], lookup);
        if (members)
            *sets[i] = std::move(*members);
        else
            complete = false;
    }
}

std::uint32_t GetUserRole(const std::string& userName, std::uint32_t uid, const ProductGroups& groups)
{
    // Checked before any grant, so the deny group also overrides admin membership and uid 0.
    if (!groups.complete || groups.noAccess.count(userName) != 0)
        return roles::None;

    std::uint32_t role = roles::None;
    if (groups.admin.count(userName) != 0)
        role |= roles::Admin;
    if (groups.user.count(userName) != 0)
        role |= roles::User;
    if (groups.audit.count(userName) != 0)
        role |= roles::Auditor;
    // The fallback applies only when no group granted anything. A member of user and audit has 2 |
    // 4 = 6 and keeps it; a user in no group gets User, or Admin for uid 0.
    if (role == roles::None)
        role = uid == 0 ? roles::Admin : roles::User;
    return role;
}

std::uint64_t GetMinUserUid(const std::string& loginDefsPath)
{
    std::ifstream in(loginDefsPath);
    if (!in)
        return kDefaultMinUserUid;

    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string key;
        std::string value;
        words >> key >> value;
        if (key != "UID_MIN" || value.empty())
            continue;
        char* end = nullptr;
        const unsigned long number = std::strtoul(value.c_str(), &end, 10);
        // The whole word must be a number: "12x" stops at the x and the search goes on with later
        // lines. The first valid line wins.
        if (end != nullptr && *end == '\0')
            return number;
    }
    return kDefaultMinUserUid;
}

std::uint64_t GetMinUserUid()
{
    return GetMinUserUid(vul::paths::kLoginDefsFile);
}

LocalUserList GetLocalUsers(std::uint64_t uidMin)
{
    // Taken once before the loop, so all entries are judged against the same member lists.
    const ProductGroups groups;

    // getpwent keeps one read position for the whole process; without the lock, two concurrent
    // calls would each miss entries.
    static std::recursive_mutex mutex;
    std::lock_guard<std::recursive_mutex> lock(mutex);

    // endpwent runs on every way out, an out-of-memory exception included.
    struct PasswordEnumeration {
        PasswordEnumeration() { ::setpwent(); }
        ~PasswordEnumeration() { ::endpwent(); }
    } enumeration;

    LocalUserList users;
    while (const struct passwd* entry = ::getpwent()) {
        // Root is listed whatever the minimum; with uidMin 1000, an account with uid 1 is left
        // out.
        if (entry->pw_uid != 0 && entry->pw_uid < uidMin)
            continue;
        LocalUser user;
        user.name = oxa::types::string8_t(entry->pw_name);
        user.homeDirectory = oxa::types::string8_t(entry->pw_dir);
        user.uid = entry->pw_uid;
        user.gid = entry->pw_gid;
        // The role is worked out while entry is still valid, as the next getpwent may overwrite
        // it.
        user.role = GetUserRole(entry->pw_name, entry->pw_uid, groups);
        users.push_back(std::move(user));
    }
    return users;
}

result_t GetUserName(std::uint32_t uid, std::string& out)
{
    // Root is answered without asking the database.
    if (uid == 0) {
        out = "root";
        return 0;
    }

    std::vector<char> buffer(kLookupBufferSize);
    struct passwd entry {};
    struct passwd* found = nullptr;
    const int rc = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
    result_t result;
    if (rc == 0 && found != nullptr) {
        out = found->pw_name;
        result = 0;
    } else {
        // A failure empties out, whereas GetUserInfo leaves its record untouched.
        out.clear();
        result = IsNotFound(rc, found) ? oxa::errNotFound : oxa::errUnspecified;
    }
    // The buffer held the whole password entry.
    std::memset(buffer.data(), 0, buffer.size());
    return result;
}

result_t GetUserInfo(std::uint32_t uid, UserInfo& out)
{
    try {
        std::string name;
        if (OXA_FAILED(GetUserName(uid, name)))
            return oxa::errUnspecified;
        // Converted into a local first: if this throws, out still holds its old name and uid
        // together.
        oxa::types::string16_t converted = oxa::text::Cast<oxa::types::string16_t>(name);
        out.name = std::move(converted);
        out.uid = uid;
        return 0;
    } catch (...) {
        return oxa::errUnspecified;
    }
}

result_t GetCurrentUserInfo(UserInfo& out)
{
    return GetUserInfo(static_cast<std::uint32_t>(::getuid()), out);
}

std::optional<UserInfo> GetCurrentUser()
{
    UserInfo info;
    if (OXA_FAILED(GetCurrentUserInfo(info)))
        return std::nullopt;
    return info;
}

}  // namespace vul::tools
