/*
 * Implements a tagged value whose 32-bit tag alone decides how the payload bytes are read, copied
 * and destroyed. Constructors start from an empty variant, build the payload in place and write
 * the tag last, so a failed build leaves an empty variant behind. Copying, moving and destroying
 * go through three payload helpers that switch on the tag; kinds that own nothing, references
 * included, fall to their default branch and are handled as plain bytes. Assignment combines these
 * helpers, and the typed readers compare tags before they hand out an address.
 */
#include "oxa/variant.h"

#include <cstring>
#include <new>
#include <utility>

namespace oxa {
namespace types {

// The byte layout other components rely on: the tag, then the payload at offset 8.
struct variant_layout {
    // The checks sit inside a struct because variant_t names it as a friend, which lets offsetof
    // reach the private members. The sizes add up as 4 tag bytes, 4 bytes of padding for the
    // 8-byte alignment of the payload, and 48 payload bytes, giving 56.
    static_assert(sizeof(string16_t) == 48 && sizeof(string8_t) == 48, "framework strings are 48 bytes");
    static_assert(offsetof(variant_t, m_type) == 0, "the tag comes first");
    static_assert(offsetof(variant_t, m_payload) == 8, "the payload follows at offset 8");
    static_assert(sizeof(variant_t) == 56, "a variant is 56 bytes");
    static_assert(sizeof(variant_t::type_t) == 4, "the tag is 32 bits");
    static_assert(sizeof(any_struct_t) <= 48 && sizeof(byte_vector_t) <= 48, "payloads fit");
};

namespace {

// Accepts the unbroken run 0 to 17, vt_empty included, and the one outlier 0x1007. A new kind
// numbered outside that run must be added here, or MakeReference will refuse it.
bool IsValueTag(std::uint32_t tag) noexcept {
    return tag <= variant_t::vt_struct || tag == variant_t::vt_byte_vector;
}

}  // namespace

// Strips the reference bit before testing: 0x4005 becomes 5 and passes, while 0x4012 becomes 18
// and fails.
bool variant_t::is_valid_type(std::uint32_t tag) noexcept {
    if (tag & vt_reference)
        return IsValueTag(tag & ~static_cast<std::uint32_t>(vt_reference));
    return IsValueTag(tag);
}

// The other constructors delegate here first. Once this one has finished, a throw in a delegating
// body runs the destructor, which finds vt_empty and touches nothing.
variant_t::variant_t() noexcept : m_type(vt_empty) {
    std::memset(m_payload, 0, sizeof m_payload);
}

// Writes the value at the start of the zeroed payload, then the tag. An int32 of 7 fills the first
// four payload bytes, leaves the other 44 zero and gets tag 5.
#define OXA_VARIANT_SCALAR_CTOR(Type, Tag) \
    variant_t::variant_t(Type value) noexcept : variant_t() { \
        as<Type>() = value; \
        m_type = Tag; \
    }

OXA_VARIANT_SCALAR_CTOR(bool, vt_bool)
OXA_VARIANT_SCALAR_CTOR(std::int8_t, vt_int8)
OXA_VARIANT_SCALAR_CTOR(std::int16_t, vt_int16)
OXA_VARIANT_SCALAR_CTOR(std::int32_t, vt_int32)
OXA_VARIANT_SCALAR_CTOR(std::int64_t, vt_int64)
OXA_VARIANT_SCALAR_CTOR(std::uint8_t, vt_uint8)
OXA_VARIANT_SCALAR_CTOR(std::uint16_t, vt_uint16)
OXA_VARIANT_SCALAR_CTOR(std::uint32_t, vt_uint32)
OXA_VARIANT_SCALAR_CTOR(std::uint64_t, vt_uint64)
OXA_VARIANT_SCALAR_CTOR(variant_datetime_t, vt_datetime)
OXA_VARIANT_SCALAR_CTOR(variant_bytes16_t, vt_bytes16)

#undef OXA_VARIANT_SCALAR_CTOR

variant_t variant_t::MakeByte1(std::uint8_t value) noexcept {
    // The tag is set by hand because the uint8 constructor would give vt_uint8.
    // get_if<std::uint8_t>() therefore returns null for this kind; its byte is reached through
    // payload().
    variant_t v;
    v.as<std::uint8_t>() = value;
    v.m_type = vt_byte1;
    return v;
}

// Differs from the uint64 constructor only in its tag, 11 instead of 10, so
// get_if<std::uint64_t>() does not match it.
variant_t variant_t::MakeScalar8(std::uint64_t value) noexcept {
    variant_t v;
    v.as<std::uint64_t>() = value;
    v.m_type = vt_scalar8;
    return v;
}

// The reference taken here is given back by destroy_payload when the variant is destroyed, cleared
// or assigned a new value.
variant_t::variant_t(IObject* object) noexcept : variant_t() {
    intrusive_ptr_add_ref<IObject>(object);
    as<IObject*>() = object;
    m_type = vt_object;
}

// The tag must follow the placement new: were it set first and the string constructor threw, the
// destructor would destroy a string that was never built. The other constructors that build an
// object in the payload keep the same order.
variant_t::variant_t(const char* text) : variant_t() {
    ::new (m_payload) string8_t(text);
    m_type = vt_string8;
}

variant_t::variant_t(const char16_t* text) : variant_t() {
    ::new (m_payload) string16_t(text);
    m_type = vt_string16;
}

variant_t::variant_t(const string8_t& text) : variant_t() {
    ::new (m_payload) string8_t(text);
    m_type = vt_string8;
}

variant_t::variant_t(const string16_t& text) : variant_t() {
    ::new (m_payload) string16_t(text);
    m_type = vt_string16;
}

variant_t::variant_t(string8_t&& text) noexcept : variant_t() {
    ::new (m_payload) string8_t(std::move(text));
    m_type = vt_string8;
}

variant_t::variant_t(string16_t&& text) noexcept : variant_t() {
    ::new (m_payload) string16_t(std::move(text));
    m_type = vt_string16;
}

variant_t::variant_t(const any_struct_t& structure) : variant_t() {
    ::new (m_payload) any_struct_t(structure);
    m_type = vt_struct;
}

variant_t::variant_t(any_struct_t&& structure) noexcept : variant_t() {
    ::new (m_payload) any_struct_t(std::move(structure));
    m_type = vt_struct;
}

variant_t::variant_t(const byte_vector_t& bytes) : variant_t() {
    ::new (m_payload) byte_vector_t(bytes);
    m_type = vt_byte_vector;
}

variant_t::variant_t(byte_vector_t&& bytes) noexcept : variant_t() {
    ::new (m_payload) byte_vector_t(std::move(bytes));
    m_type = vt_byte_vector;
}

// Takes the kind with or without the reference bit, so vt_int32 and 0x4005 both give tag 0x4005.
// Only the address is stored: the target must outlive this variant and its copies, and nothing is
// released through it.
variant_t variant_t::MakeReference(type_t tag, const void* target) {
    const std::uint32_t kind = tag & ~static_cast<std::uint32_t>(vt_reference);
    if (!IsValueTag(kind))
        throw std::invalid_argument("oxa::variant_t::MakeReference");
    variant_t v;
    v.as<const void*>() = target;
    v.m_type = static_cast<type_t>(kind | vt_reference);
    return v;
}

variant_t::variant_t(const variant_t& other) : variant_t() {
    copy_construct_payload(other);
}

// The source keeps its tag and a moved-from payload, which its own destructor still destroys
// later.
variant_t::variant_t(variant_t&& other) noexcept : variant_t() {
    move_construct_payload(other);
}

variant_t::~variant_t() {
    destroy_payload();
}

// The tag is reset after destroy_payload, which needs the old tag to pick the right destructor.
void variant_t::clear() noexcept {
    destroy_payload();
    m_type = vt_empty;
    std::memset(m_payload, 0, sizeof m_payload);
}

// On entry this variant is empty; on a throw it stays empty.
void variant_t::copy_construct_payload(const variant_t& other) {
    switch (other.m_type) {
        case vt_object:
            ::new (m_payload) IObject*(other.as<IObject*>());
            intrusive_ptr_add_ref<IObject>(as<IObject*>());
            break;
        case vt_string8:
            ::new (m_payload) string8_t(other.as<string8_t>());
            break;
        case vt_string16:
            ::new (m_payload) string16_t(other.as<string16_t>());
            break;
        // A structure that holds a value but has no allocator is refused before anything is built,
        // so the caller gets std::bad_alloc and this variant keeps its empty tag.
        case vt_struct: {
            const any_struct_t& source = other.as<any_struct_t>();
            if (source.get() && !source.allocator())
                throw std::bad_alloc();
            ::new (m_payload) any_struct_t(source);
            break;
        }
        case vt_byte_vector:
            ::new (m_payload) byte_vector_t(other.as<byte_vector_t>());
            break;
        default:
            // Scalars and references: the bytes are the value.
            std::memcpy(m_payload, other.m_payload, sizeof m_payload);
            break;
    }
    // Reached only when the payload copy succeeded, which is what keeps the variant empty after a
    // throw.
    m_type = other.m_type;
}

// Expects this variant to hold nothing that needs destroying, since the payload is overwritten.
// The source's tag is not changed, so what stays in its payload must still be fit for destruction.
void variant_t::move_construct_payload(variant_t& other) noexcept {
    switch (other.m_type) {
        case vt_object:
            as<IObject*>() = other.as<IObject*>();
            other.as<IObject*>() = nullptr;  // the source keeps its tag, with no object
            break;
        case vt_string8:
            ::new (m_payload) string8_t(std::move(other.as<string8_t>()));
            break;
        case vt_string16:
            ::new (m_payload) string16_t(std::move(other.as<string16_t>()));
            break;
        case vt_struct:
            ::new (m_payload) any_struct_t(std::move(other.as<any_struct_t>()));
            break;
        case vt_byte_vector:
            ::new (m_payload) byte_vector_t(std::move(other.as<byte_vector_t>()));
            break;
        default:
            std::memcpy(m_payload, other.m_payload, sizeof m_payload);
            break;
    }
    m_type = other.m_type;
}

// Leaves the tag as it is. A caller that goes on using the variant must reset the tag before
// anything can throw or destroy again, or the same payload would be destroyed twice.
void variant_t::destroy_payload() noexcept {
    switch (m_type) {
        case vt_object:
            intrusive_ptr_release<IObject>(as<IObject*>());
            as<IObject*>() = nullptr;
            break;
        case vt_string8:
            as<string8_t>().~string8_t();
            break;
        case vt_string16:
            as<string16_t>().~string16_t();
            break;
        case vt_struct:
            as<any_struct_t>().~any_struct_t();
            break;
        case vt_byte_vector:
            as<byte_vector_t>().~byte_vector_t();
            break;
        default:
            break;
    }
}

// Equal tags assign payload to payload, while different tags replace the whole value. For two
// references of the same kind only the stored address changes; the value referred to is not
// written.
variant_t& variant_t::operator=(const variant_t& other) {
    if (this == &other)
        return *this;
    if (m_type == other.m_type) {
        switch (m_type) {
            case vt_object: {
                IObject* old = as<IObject*>();
                // The new object is counted and stored before the old one is released. Both may be
                // the same object, and releasing first could drop its last reference.
                intrusive_ptr_add_ref<IObject>(other.as<IObject*>());
                as<IObject*>() = other.as<IObject*>();
                intrusive_ptr_release<IObject>(old);
                return *this;
            }
            case vt_string8:
                as<string8_t>() = other.as<string8_t>();
                return *this;
            case vt_string16:
                as<string16_t>() = other.as<string16_t>();
                return *this;
            case vt_struct: {
                const any_struct_t& source = other.as<any_struct_t>();
                if (source.get() && !source.allocator())
                    throw std::bad_alloc();
                as<any_struct_t>().assign(source, nullptr);
                return *this;
            }
            case vt_byte_vector:
                as<byte_vector_t>() = other.as<byte_vector_t>();
                return *this;
            default:
                std::memcpy(m_payload, other.m_payload, sizeof m_payload);
                return *this;
        }
    }
    // A different kind: the copy is made first, so a failing copy leaves this variant as it was.
    variant_t copy(other);
    // Neither destroy_payload nor move_construct_payload can throw, so from here on the assignment
    // completes. What remains in copy is destroyed at the end of the scope.
    destroy_payload();
    m_type = vt_empty;
    move_construct_payload(copy);
    return *this;
}

// Without the self test, destroy_payload would destroy the very payload that is about to be moved
// from.
variant_t& variant_t::operator=(variant_t&& other) noexcept {
    if (this != &other) {
        destroy_payload();
        m_type = vt_empty;
        std::memset(m_payload, 0, sizeof m_payload);
        move_construct_payload(other);
    }
    return *this;
}

// Expects kind without the reference bit. Asked for 5, it gives the variant's own payload for tag
// 5, the stored target for tag 0x4005, and null for other tags. A reference with a null target
// also gives null, so callers cannot tell that from a mismatch.
const void* variant_t::value_pointer(type_t kind) const noexcept {
    if (m_type == kind)
        return m_payload;
    if (m_type == (kind | vt_reference))
        return as<const void*>();
    return nullptr;
}

// Does no check of the kind, so the caller must look at value_type() before reading through the
// address.
const void* variant_t::payload() const noexcept {
    return is_reference() ? as<const void*>() : m_payload;
}

// The pointer comes back without an added reference. A reference variant stores the address of an
// object pointer, not of the object, hence the second dereference.
IObject* variant_t::get_object() const noexcept {
    if (m_type == vt_object)
        return as<IObject*>();
    if (m_type == (vt_object | vt_reference)) {
        auto target = static_cast<IObject* const*>(as<const void*>());
        return target ? *target : nullptr;
    }
    return nullptr;
}

}  // namespace types
}  // namespace oxa
