// Checks of the arguments of remote commands. Each returns normally or throws a command exception
// whose message tells the user what is wrong with the argument; none of them traces.
#pragma once

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "oxa/string.h"
#include "vul_utils/event.h"

namespace vul::remote_actions {

// The user-role names of commands with their role bits (Admin 1, User 2, Auditor 4), in the
// order in which names are matched.
typedef std::vector<std::pair<std::int32_t, std::string>> UserRoleTableType;
const UserRoleTableType& UserRoleTable();

// Not empty, no digit first, only "_" and letters or digits of the current locale.
// Throws InvalidSyntaxException (message 100).
void ValidateIdentifier(const std::string& identifier);

// A text that starts with a digit must be a task identifier: at most 19 digits, no leading zero.
// Anything else names a task and passes. Throws InvalidTaskIdentifierException (376 a non-digit,
// 423 too long, 322 a leading zero). A null text passes as an empty name.
void ValidateTaskIdentifier(const char* identifier);

// Whether the text starts with one of "1" to "9".
bool StartsWithNonZeroDigit(const oxa::types::string16_t& text);

// The role bits of a role name, compared ignoring case. Throws InvalidSyntaxException (77 with
// the name).
std::int32_t ParseUserRole(const std::string& name);

// The file opened for writing (truncated, created when missing), with exceptions on for the fail
// and bad states. Throws InvalidPathException (154 with the path).
std::ofstream OpenOutputFile(const char* path);

}  // namespace vul::remote_actions

namespace vul {
// The event as name=value lines.
std::ostream& operator<<(std::ostream& out, const vul::Event& event);
}  // namespace vul
