/*
 * Answers interface requests from a table that AddEntry fills, with one mutex guarding both sides.
 * An unknown id or a different provider is refused before out is looked at, and a refusal leaves
 * out untouched.
 */
#include "gui/gui_service_locator.h"

#include <ios>

#include "oxa/trace.h"

namespace vul {

VulServiceLocator::VulServiceLocator(oxa::IServiceLocator* locator) : SimpleObjectBase(locator) {}

result_t VulServiceLocator::GetInterface(oxa::iid_t iid, std::uint32_t provider, void** out) {
    OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
              "[VulServiceLocator] Interface requested: 0x" << std::hex << static_cast<unsigned int>(iid));
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_entries.find(iid);
    if (found == m_entries.end())
        return oxa::errInterfaceNotSupported;
    if (provider != 0 && provider != found->second.providerId)
        return oxa::errInterfaceNotSupported;
    if (!out)
        return oxa::errInvalidArgument;
    OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "Interface is provided by VulServiceLocator");
    // The caller's reference is added under the lock, so an AddEntry that replaces the entry
    // cannot release the object in between. An entry with a null object succeeds and yields null.
    oxa::IObject* object = found->second.object.get();
    if (object)
        object->AddRef();
    *out = object;
    return oxa::sOk;
}

void VulServiceLocator::AddEntry(oxa::iid_t iid, std::uint32_t providerId, oxa::IObject* object) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries[iid] = Entry{providerId, oxa::objptr_t<oxa::IObject>(object)};
}

}  // namespace vul
