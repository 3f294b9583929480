// The roles that the product grants a user; several may be granted at once (a bit set).
#pragma once

#include <cstdint>

namespace vul::gui {

enum class UserRole : std::uint32_t {
    None = 0,
    Admin = 1,
    User = 2,
    Auditor = 4,
};

constexpr std::uint32_t ToRoleBits(UserRole role) noexcept { return static_cast<std::uint32_t>(role); }

}  // namespace vul::gui
