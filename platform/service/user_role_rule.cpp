#include "platform/service/user_role_rule.h"

#include "vul_common/users_and_groups.h"

namespace mivo::standin {

result_t RoleOfUid(std::uint32_t uid, std::uint32_t& role, std::string& name) {
    name.clear();
    const result_t found = vul::tools::GetUserName(uid, name);
    if (OXA_FAILED(found) && found != oxa::errNotFound) return found;
    const vul::tools::ProductGroups groups;
    role = vul::tools::GetUserRole(name, uid, groups);
    return oxa::sOk;
}

}  // namespace mivo::standin
