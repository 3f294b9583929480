// The roles that the product grants a user; several may be granted at once (a bit set). The same
// type carries the role enumeration to the QML documents, which test the bits of
// serviceConnection.currentUserRole against UserRoles.Admin and the others.
#pragma once

#include <cstdint>

#include <QObject>

namespace vul::gui {

struct UserRole {
    Q_GADGET

public:
    enum Type : std::int32_t {
        None = 0,
        Admin = 1,
        User = 2,
        Auditor = 4,
    };
    Q_ENUM(Type)
};

constexpr std::uint32_t ToRoleBits(UserRole::Type role) noexcept { return static_cast<std::uint32_t>(role); }

}  // namespace vul::gui
