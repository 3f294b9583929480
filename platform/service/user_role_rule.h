// The role of a peer's user id by the product's group rule, from the host's user and group
// databases.
#pragma once

#include <cstdint>
#include <string>

#include "oxa/result.h"

namespace mivo::standin {

// 0 with the role bits and the account name; 0x8000004b when the user database cannot be read.
// An id without an account has no name that a group could list, so the rule gives it what it gives
// an account in no product group.
result_t RoleOfUid(std::uint32_t uid, std::uint32_t& role, std::string& name);

}  // namespace mivo::standin
