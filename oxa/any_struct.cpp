/*
 * Keeps a structure of run-time type together with the descriptor and allocator needed to copy and
 * destroy it, and looks such descriptors up. Copies go through assign, which clones first and then
 * hands the clone to adopt; adopt replaces all three fields and moves the allocator reference
 * along. A clone that fails therefore leaves the holder as it was. The lookup asks a descriptor
 * cache first and a meta-info provider second, and throws when neither yields one.
 */
#include "oxa/any_struct.h"
#include "oxa/text.h"

#include <cstddef>
#include <new>
#include <utility>

namespace oxa {

// The byte layout other components rely on: object, descriptor, allocator.
struct any_struct_layout {
    static_assert(sizeof(any_struct_t) == 24, "three pointers");
    static_assert(offsetof(any_struct_t, m_object) == 0, "object first");
    static_assert(offsetof(any_struct_t, m_descriptor) == 8, "descriptor second");
    static_assert(offsetof(any_struct_t, m_allocator) == 16, "allocator last");
    static_assert(offsetof(detail::structure_descriptor, serid) == 0, "a descriptor starts with its serializable id");
};

namespace {

// Source name the lookup failures have always carried; it and their line numbers below are fixed by
// the trace format, not taken from this file.
constexpr const char* kHelpersSource = "include/oxa/util/rtl_impl/anyptr_helpers";


void* CloneThrough(const detail::structure_descriptor* descriptor, const void* object, IAllocator* allocator) {
    // A missing allocator, descriptor or clone operation is reported like exhausted memory, so
    // callers have one failure to handle and get a non-null clone otherwise.
    if (!allocator || !descriptor || !descriptor->operations || !descriptor->operations->clone)
        throw std::bad_alloc();
    void* clone = descriptor->operations->clone(object, allocator);
    if (!clone)
        throw std::bad_alloc();
    return clone;
}

}  // namespace

any_struct_t::any_struct_t(const void* object, const detail::structure_descriptor* descriptor, IAllocator* allocator) {
    assign(object, descriptor, allocator);
}

any_struct_t::any_struct_t(const any_struct_t& other) {
    assign(other, nullptr);
}

any_struct_t::any_struct_t(any_struct_t&& other) noexcept
    : m_object(other.m_object), m_descriptor(other.m_descriptor), m_allocator(other.m_allocator) {
    other.m_object = nullptr;
    other.m_descriptor = nullptr;
    other.m_allocator = nullptr;
}

any_struct_t::~any_struct_t() {
    reset();
    intrusive_ptr_release<IAllocator>(m_allocator);
}

any_struct_t& any_struct_t::operator=(const any_struct_t& other) {
    if (this != &other)
        assign(other, nullptr);
    return *this;
}

any_struct_t& any_struct_t::operator=(any_struct_t&& other) noexcept {
    if (this != &other) {
        // The old content ends up in moved and is destroyed, with its allocator reference, at the
        // end of this block.
        any_struct_t moved(std::move(other));
        swap(moved);
    }
    return *this;
}

void any_struct_t::swap(any_struct_t& other) noexcept {
    std::swap(m_object, other.m_object);
    std::swap(m_descriptor, other.m_descriptor);
    std::swap(m_allocator, other.m_allocator);
}

void any_struct_t::reset() noexcept {
    // An object without an allocator is only borrowed, as from MakeAnyptr, so it is neither
    // destroyed nor freed.
    if (m_object && m_allocator) {
        if (m_descriptor && m_descriptor->operations && m_descriptor->operations->destroy)
            m_descriptor->operations->destroy(m_object);
        m_allocator->Free(m_object);
        m_object = nullptr;
    }
}

void any_struct_t::assign(const any_struct_t& other, IAllocator* allocator) {
    // An empty source has nothing to clone; the holder drops its own structure but does not take
    // over the source's descriptor or allocator.
    if (!other.m_object) {
        reset();
        return;
    }
    if (this == &other && !allocator)
        return;  // already holds exactly this
    // With an explicit allocator even the holder itself may be the source: the clone is complete
    // before adopt destroys the original.
    assign(other.m_object, other.m_descriptor, allocator ? allocator : other.m_allocator);
}

void any_struct_t::assign(const void* object, const detail::structure_descriptor* descriptor, IAllocator* allocator) {
    if (!allocator)
        throw std::bad_alloc();
    void* clone = CloneThrough(descriptor, object, allocator);
    adopt(clone, descriptor, allocator);
}

void any_struct_t::adopt(void* object, const detail::structure_descriptor* descriptor, IAllocator* allocator) noexcept {
    // The new allocator is referenced before the old structure goes: it may be the only holder of it.
    intrusive_ptr_add_ref<IAllocator>(allocator);
    reset();
    // reset may just have freed the old structure through this allocator, so its reference is
    // dropped only now, last of all.
    IAllocator* previous = m_allocator;
    m_object = object;
    m_descriptor = descriptor;
    m_allocator = allocator;
    intrusive_ptr_release<IAllocator>(previous);
}

namespace utils {

namespace detail {
void ThrowAnyptrMismatch() {
    throw InvalidArgumentException(kHelpersSource, 75, errInvalidArgument,
                                   oxa::text::WidenBytes("Containted serializable doesn`t match the requested one"));
}
}  // namespace detail

const oxa::detail::structure_descriptor* GetStructureDescriptor(IServiceLocator* locator, types::serid_t serid) {
    {
        // A missing cache, or one without this id, is no error; the search goes on with the
        // provider.
        objptr_t<IStructureDescriptorCache> cache;
        if (OXA_SUCCEEDED(GetInterfaceFrom(locator, cache))) {
            const oxa::detail::structure_descriptor* descriptor = nullptr;
            if (OXA_SUCCEEDED(cache->GetDescriptor(serid, &descriptor)) && descriptor)
                return descriptor;
        }
    }
    objptr_t<IMetaInfoProvider> provider;
    const result_t found = GetInterfaceFrom(locator, provider);
    if (OXA_FAILED(found))
        throw InvalidResultException(kHelpersSource, 41, found, oxa::text::WidenBytes("No meta info provider"));
    const oxa::detail::structure_descriptor* descriptor = nullptr;
    result_t result = provider->GetStructureDescriptor(serid, &descriptor);
    // Success without a descriptor becomes a failure code here, so that the exception below
    // carries one and callers never receive null.
    if (OXA_SUCCEEDED(result) && !descriptor)
        result = errMetaInfoNotFound;
    if (OXA_FAILED(result)) {
        throw InvalidResultException(kHelpersSource, 43, result,
                                     oxa::text::WidenBytes("This structure is not registered at meta info provider"));
    }
    return descriptor;
}

}  // namespace utils
}  // namespace oxa
