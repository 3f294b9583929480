#pragma once

// The registry of structure descriptors: one descriptor per serializable record, looked up by its
// serializable id or its name. It is a framework object, so a service locator can hand it out as
// oxa::IStructureDescriptorCache and oxa::IMetaInfoProvider.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "oxa/object.h"
#include "oxa/structure_descriptor.h"

namespace oxa {

class StructureDescriptorRegistry : public IStructureDescriptorCache,
                                    public IMetaInfoProvider,
                                    public ServiceObjectRoot,
                                    public NonCopyable {
public:
    typedef InterfaceList<IStructureDescriptorCache, IMetaInfoProvider> Interfaces;

    explicit StructureDescriptorRegistry(IServiceLocator* locator);

    result_t FinalConstruct() { return sOk; }
    result_t FinalRelease() { return sOk; }

    // Adds a descriptor, which must stay valid for the life of the registry. A second descriptor with
    // the same serializable id is refused with 0x8000004D unless it is the same one; a null
    // descriptor or id 0 gives 0x80000046.
    result_t Register(const detail::structure_descriptor* descriptor);

    // IStructureDescriptorCache: 0x8000004C for an unknown id.
    result_t GetDescriptor(types::serid_t serid, const detail::structure_descriptor** out) override;

    // IMetaInfoProvider: 0x80000076 for an unknown id or name.
    result_t FindSerializableId(const char* name, types::serid_t* out) override;
    result_t GetStructureDescriptor(types::serid_t serid, const detail::structure_descriptor** out) override;

    std::size_t Count() const;

private:
    const detail::structure_descriptor* Find(types::serid_t serid) const;

    mutable std::mutex m_mutex;
    std::map<types::serid_t, const detail::structure_descriptor*> m_byId;
    std::map<std::string, types::serid_t> m_byName;
};

// Creates a registry through the locator, holding one reference for the caller.
result_t CreateStructureDescriptorRegistry(IServiceLocator* locator,
                                           Object<StructureDescriptorRegistry, LocatorObjectFactory>** out);

}  // namespace oxa
