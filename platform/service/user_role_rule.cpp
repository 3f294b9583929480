#include "platform/service/user_role_rule.h"

#include "vul_common/users_and_groups.h"

namespace mivo::standin {

namespace {

// The rule's answer now; complete tells whether every group was read (an incomplete record grants
// no role).
result_t ReadRole(std::uint32_t uid, std::uint32_t& role, std::string& name, bool& complete) {
    name.clear();
    complete = false;
    const result_t found = vul::tools::GetUserName(uid, name);
    if (OXA_FAILED(found) && found != oxa::errNotFound) return found;
    const vul::tools::ProductGroups groups;
    role = vul::tools::GetUserRole(name, uid, groups);
    complete = groups.complete;
    return oxa::sOk;
}

}  // namespace

result_t SessionGroupRole::Get(std::uint32_t& role, std::string& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_answer) {
        role = m_answer->role;
        name = m_answer->name;
        return oxa::sOk;
    }
    bool complete = false;
    const result_t read = ReadRole(m_uid, role, name, complete);
    // A group that could not be read gives no role this time, and is read again next time.
    if (OXA_SUCCEEDED(read) && complete) m_answer = Answer{role, name};
    return read;
}

}  // namespace mivo::standin
