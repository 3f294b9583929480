#include "platform/service/session_locator.h"

#include "platform/service/served_interfaces.h"

namespace mivo::standin {

SessionLocator::SessionLocator(const SessionContext& session) {
    for (const ServedInterface* row = ServedInterfacesBegin(); row != ServedInterfacesEnd(); ++row)
        m_objects[row->iid].Attach(row->make(session));
}

result_t SessionLocator::GetInterface(oxa::iid_t iid, std::uint32_t, void** out) {
    if (!out) return oxa::errInvalidArgument;
    *out = nullptr;
    const auto found = m_objects.find(iid);
    if (found == m_objects.end()) return oxa::errNotFound;
    // The stored pointer is the object's interface for iid: the caller casts it to that.
    found->second->AddRef();
    *out = found->second.get();
    return oxa::sOk;
}

}  // namespace mivo::standin
