/*
 * Keeps structure descriptors in two maps under one mutex: id to descriptor pointer, and name to
 * id. Register fills both, and a lookup by name yields an id that then leads to the descriptor.
 * The descriptors themselves are not copied, while the names are, as string keys.
 */
#include "oxa/struct_registry.h"

namespace oxa {

StructureDescriptorRegistry::StructureDescriptorRegistry(IServiceLocator* locator) : ServiceObjectRoot(locator) {}

result_t StructureDescriptorRegistry::Register(const detail::structure_descriptor* descriptor) {
    if (!descriptor || descriptor->serid == 0)
        return errInvalidArgument;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_byId.find(descriptor->serid);
    // Registering the same pointer again succeeds and changes nothing.
    if (found != m_byId.end())
        return found->second == descriptor ? sOk : errFound;
    // Checked before either map is touched, so a refused name leaves no entry under its id.
    if (descriptor->name && *descriptor->name && m_byName.count(descriptor->name))
        return errFound;
    m_byId.emplace(descriptor->serid, descriptor);
    // A descriptor with a null or empty name can be found by id only.
    if (descriptor->name && *descriptor->name)
        m_byName.emplace(descriptor->name, descriptor->serid);
    return sOk;
}

// Takes the mutex itself, which is not recursive, so a caller must not already hold it.
const detail::structure_descriptor* StructureDescriptorRegistry::Find(types::serid_t serid) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_byId.find(serid);
    return found == m_byId.end() ? nullptr : found->second;
}

result_t StructureDescriptorRegistry::GetDescriptor(types::serid_t serid, const detail::structure_descriptor** out) {
    if (!out)
        return errInvalidArgument;
    *out = Find(serid);
    return *out ? sOk : errNotFound;
}

result_t StructureDescriptorRegistry::FindSerializableId(const char* name, types::serid_t* out) {
    if (!name || !out)
        return errInvalidArgument;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_byName.find(name);
    // On a miss the caller's id is left unwritten, unlike the descriptor lookups, which store
    // null.
    if (found == m_byName.end())
        return errMetaInfoNotFound;
    *out = found->second;
    return sOk;
}

result_t StructureDescriptorRegistry::GetStructureDescriptor(types::serid_t serid,
                                                             const detail::structure_descriptor** out) {
    if (!out)
        return errInvalidArgument;
    *out = Find(serid);
    return *out ? sOk : errMetaInfoNotFound;
}

std::size_t StructureDescriptorRegistry::Count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_byId.size();
}

result_t CreateStructureDescriptorRegistry(IServiceLocator* locator,
                                           Object<StructureDescriptorRegistry, LocatorObjectFactory>** out) {
    if (!out)
        return errInvalidArgument;
    *out = nullptr;
    return Object<StructureDescriptorRegistry, LocatorObjectFactory>::Create(locator, *out);
}

}  // namespace oxa
