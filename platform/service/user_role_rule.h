// The role of a peer's user id by the product's group rule, from the host's user and group
// databases.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "oxa/result.h"

namespace mivo::standin {

// The product's role bits, and the roles that may look at what the service keeps (its event
// storage, its live events and its backup storage): any product role.
constexpr std::uint32_t kRoleAdmin = 1;
constexpr std::uint32_t kRoleUser = 2;
constexpr std::uint32_t kRoleAuditor = 4;
constexpr std::uint32_t kLookingRoles = kRoleAdmin | kRoleUser | kRoleAuditor;

// The group rule's answer for the peer of one session (one connection). The databases are read at
// the session's first question and the answer is kept while the session lasts, as a login keeps the
// groups it started with: a change of the host's groups shows from the next connection on. Reading
// them costs about a millisecond (every product group through every name service), and the program
// asks for the role in most of the calls it makes while it starts. A failed read (of the user or of
// any group) is not kept: the next question reads again. Safe to use from several threads.
class SessionGroupRole {
public:
    explicit SessionGroupRole(std::uint32_t uid) : m_uid(uid) {}
    SessionGroupRole(const SessionGroupRole&) = delete;
    SessionGroupRole& operator=(const SessionGroupRole&) = delete;

    // 0 with the role bits and the account name; 0x8000004b when the user database cannot be read.
    // An id without an account has no name that a group could list, so the rule gives it what it
    // gives an account in no product group; a group that cannot be read gives no role.
    result_t Get(std::uint32_t& role, std::string& name);

private:
    struct Answer {
        std::uint32_t role;
        std::string name;
    };

    const std::uint32_t m_uid;
    std::mutex m_mutex;
    std::optional<Answer> m_answer;
};

}  // namespace mivo::standin
