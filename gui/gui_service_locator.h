// A service locator of the GUI's own: hands out framework objects from a fixed table by interface
// id. It holds the allocator, the tracer and the parent locator of the locator it is made with; the
// parent is never asked for an interface.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "oxa/interfaces.h"
#include "oxa/object.h"

namespace vul {

class VulServiceLocator
    : public oxa::SimpleObjectBase<
          oxa::CompositeServiceStrategyHelper<oxa::ServiceStrategyAdapter<oxa::AllocatorProvider>,
                                              oxa::ServiceStrategyAdapter<oxa::TracerProvider>,
                                              oxa::ServiceStrategyAdapter<oxa::ServiceLocatorProvider>,
                                              oxa::NoServiceStrategy, oxa::NoServiceStrategy>,
          oxa::IServiceLocator> {
public:
    // Takes the allocator and the tracer from locator and keeps locator as its parent; throws
    // oxa::GetInterfaceException when locator lacks either. The creator holds the first reference.
    explicit VulServiceLocator(oxa::IServiceLocator* locator);

    // The table's object for iid when provider is 0 or the entry's provider id; 0x80000001 otherwise.
    result_t GetInterface(oxa::iid_t iid, std::uint32_t provider, void** out) override;

    // Puts object (a reference is added) into the table under iid and providerId, replacing an
    // earlier entry of the id. object is the pointer of the interface iid names, seen as its
    // oxa::IObject base: that is what GetInterface hands out for iid.
    void AddEntry(oxa::iid_t iid, std::uint32_t providerId, oxa::IObject* object);

private:
    struct Entry {
        std::uint32_t providerId;
        oxa::objptr_t<oxa::IObject> object;
    };

    std::mutex m_mutex;
    std::map<oxa::iid_t, Entry> m_entries;  // guarded by m_mutex
};

}  // namespace vul
