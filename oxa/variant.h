#pragma once

// A tagged value: one scalar, framework string, counted object, owned structure or byte vector,
// or a non-owning reference (the tag plus 0x4000) to such a value held elsewhere.

#include <cstddef>
#include <cstdint>

#include "oxa/any_struct.h"
#include "oxa/interfaces.h"
#include "oxa/string.h"
#include "oxa/vector.h"

namespace oxa {
namespace types {

// A point in time inside a variant: 100-ns ticks since 1601-01-01 00:00:00 UTC.
struct variant_datetime_t {
    std::int64_t ticks;
};

// The 16-byte scalar kind.
struct variant_bytes16_t {
    std::uint8_t bytes[16];
};

class variant_t {
public:
    enum type_t : std::uint32_t {
        vt_empty = 0,
        vt_byte1 = 1,
        vt_bool = 2,
        vt_int8 = 3,
        vt_int16 = 4,
        vt_int32 = 5,
        vt_int64 = 6,
        vt_uint8 = 7,
        vt_uint16 = 8,
        vt_uint32 = 9,
        vt_uint64 = 10,
        vt_scalar8 = 11,
        vt_datetime = 12,
        vt_object = 13,
        vt_string8 = 14,
        vt_string16 = 15,
        vt_bytes16 = 16,
        vt_struct = 17,
        vt_byte_vector = 0x1007,
        vt_reference = 0x4000,
    };

    variant_t() noexcept;
    variant_t(bool value) noexcept;
    variant_t(std::int8_t value) noexcept;
    variant_t(std::int16_t value) noexcept;
    variant_t(std::int32_t value) noexcept;
    variant_t(std::int64_t value) noexcept;
    variant_t(std::uint8_t value) noexcept;
    variant_t(std::uint16_t value) noexcept;
    variant_t(std::uint32_t value) noexcept;
    variant_t(std::uint64_t value) noexcept;
    variant_t(variant_datetime_t value) noexcept;
    variant_t(variant_bytes16_t value) noexcept;
    // A counted object (one reference added; null allowed).
    variant_t(IObject* object) noexcept;
    // Texts with the default allocator (tags 14 and 15); a null pointer gives the empty text.
    variant_t(const char* text);
    variant_t(const char16_t* text);
    // Any other pointer would silently become a bool.
    variant_t(const void*) = delete;
    variant_t(const string8_t& text);
    variant_t(const string16_t& text);
    variant_t(string8_t&& text) noexcept;
    variant_t(string16_t&& text) noexcept;
    variant_t(const any_struct_t& structure);
    variant_t(any_struct_t&& structure) noexcept;
    variant_t(const byte_vector_t& bytes);
    variant_t(byte_vector_t&& bytes) noexcept;

    // A non-owning reference to a value of kind `tag` (one of the tags above) at `target`.
    static variant_t MakeReference(type_t tag, const void* target);
    // The raw scalar kinds 1 and 11.
    static variant_t MakeByte1(std::uint8_t value) noexcept;
    static variant_t MakeScalar8(std::uint64_t value) noexcept;

    variant_t(const variant_t& other);
    variant_t(variant_t&& other) noexcept;
    ~variant_t();

    variant_t& operator=(const variant_t& other);
    variant_t& operator=(variant_t&& other) noexcept;

    // Releases what the variant holds; it becomes empty.
    void clear() noexcept;

    type_t type() const noexcept { return m_type; }
    bool is_reference() const noexcept { return (m_type & vt_reference) != 0; }
    // The kind of value, with the reference bit cleared.
    type_t value_type() const noexcept { return static_cast<type_t>(m_type & ~static_cast<std::uint32_t>(vt_reference)); }
    // Whether tag names a kind (or a reference to one) that a variant can hold.
    static bool is_valid_type(std::uint32_t tag) noexcept;

    // The value of kind V held or referred to, or null when the variant holds another kind.
    // V is one of the constructor types; IObject* is read through get_object.
    template <class V>
    const V* get_if() const noexcept {
        return static_cast<const V*>(value_pointer(tag_of(static_cast<V*>(nullptr))));
    }
    template <class V>
    V* get_if() noexcept {
        return static_cast<V*>(const_cast<void*>(value_pointer(tag_of(static_cast<V*>(nullptr)))));
    }
    IObject* get_object() const noexcept;
    // The address of the payload (for reference variants, the target).
    const void* payload() const noexcept;

private:
    static constexpr type_t tag_of(bool*) { return vt_bool; }
    static constexpr type_t tag_of(std::int8_t*) { return vt_int8; }
    static constexpr type_t tag_of(std::int16_t*) { return vt_int16; }
    static constexpr type_t tag_of(std::int32_t*) { return vt_int32; }
    static constexpr type_t tag_of(std::int64_t*) { return vt_int64; }
    static constexpr type_t tag_of(std::uint8_t*) { return vt_uint8; }
    static constexpr type_t tag_of(std::uint16_t*) { return vt_uint16; }
    static constexpr type_t tag_of(std::uint32_t*) { return vt_uint32; }
    static constexpr type_t tag_of(std::uint64_t*) { return vt_uint64; }
    static constexpr type_t tag_of(variant_datetime_t*) { return vt_datetime; }
    static constexpr type_t tag_of(variant_bytes16_t*) { return vt_bytes16; }
    static constexpr type_t tag_of(string8_t*) { return vt_string8; }
    static constexpr type_t tag_of(string16_t*) { return vt_string16; }
    static constexpr type_t tag_of(any_struct_t*) { return vt_struct; }
    static constexpr type_t tag_of(byte_vector_t*) { return vt_byte_vector; }

    const void* value_pointer(type_t kind) const noexcept;
    void copy_construct_payload(const variant_t& other);
    void move_construct_payload(variant_t& other) noexcept;
    void destroy_payload() noexcept;
    template <class V>
    V& as() noexcept {
        return *reinterpret_cast<V*>(m_payload);
    }
    template <class V>
    const V& as() const noexcept {
        return *reinterpret_cast<const V*>(m_payload);
    }

    friend struct variant_layout;

    type_t m_type;
    alignas(8) unsigned char m_payload[sizeof(string16_t)];
};

}  // namespace types

using types::variant_t;

}  // namespace oxa
