/*
 * Gives the container tests two record types with different serids: one has string members and a
 * field table, the other holds a plain integer and is described without a table. Each accessor
 * builds its object once, in a function-local static, and returns the same pointer on every call.
 */
#pragma once

// A serializable record and its descriptor, shared by the container tests.

#include <cstddef>
#include <cstdint>

#include "oxa/string.h"
#include "oxa/structure_descriptor.h"
#include "oxa/vector.h"

namespace oxa_test {

struct Rec {
    static constexpr oxa::types::serid_t serid = 0x5EC0BD01;

    Rec() = default;
    Rec(const char16_t* text, oxa::IAllocator* allocator, std::int64_t value)
        : name(text, allocator), note(u"a note that is long enough for the heap", allocator), number(value) {}

    oxa::string16_t name;
    oxa::string16_t note;
    std::int64_t number = 0;
};

struct OtherRec {
    static constexpr oxa::types::serid_t serid = 0x5EC0BD02;
    std::uint32_t value = 5;
};

inline const oxa::detail::field_descriptor* RecFields() {
    // The table carries no count. Its end is marked by the entry with fieldFlagsEnd, so a new
    // field goes before that entry, with its offset taken from Rec.
    static const oxa::detail::field_descriptor fields[] = {
        {15, "name", 0, nullptr, offsetof(Rec, name)},
        {15, "note", 0, nullptr, offsetof(Rec, note)},
        {6, "number", 0, nullptr, offsetof(Rec, number)},
        {0, nullptr, oxa::detail::fieldFlagsEnd, nullptr, 0},
    };
    return fields;
}

inline const oxa::detail::structure_descriptor* RecDescriptor() {
    static const oxa::detail::structure_descriptor descriptor =
        oxa::MakeStructureDescriptor<Rec>(Rec::serid, "oxa_test::Rec", RecFields());
    return &descriptor;
}

inline const oxa::detail::structure_descriptor* OtherRecDescriptor() {
    static const oxa::detail::structure_descriptor descriptor =
        oxa::MakeStructureDescriptor<OtherRec>(OtherRec::serid, "oxa_test::OtherRec");
    return &descriptor;
}

}  // namespace oxa_test
