// The roles that the product grants a user; several may be granted at once (a bit set). The same
// type carries the role enumeration to the QML documents, which test the bits of
// serviceConnection.currentUserRole against UserRoles.Admin and the others.
#pragma once

#include <cstdint>

namespace vul::gui {

// The role bits, for code that is built without Qt (the group rule, the stand-in service).
namespace role_bits {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t Admin = 1;
inline constexpr std::uint32_t User = 2;
inline constexpr std::uint32_t Auditor = 4;
}  // namespace role_bits

}  // namespace vul::gui

// The enumeration as a moc gadget, for code built with Qt (every target that links Qt Core has
// QT_CORE_LIB defined). The GUI builds its meta-object.
#ifdef QT_CORE_LIB
#include <QObject>

namespace vul::gui {

struct UserRole {
    Q_GADGET

public:
    enum Type : std::int32_t {
        None = role_bits::None,
        Admin = role_bits::Admin,
        User = role_bits::User,
        Auditor = role_bits::Auditor,
    };
    Q_ENUM(Type)
};

}  // namespace vul::gui
#endif
