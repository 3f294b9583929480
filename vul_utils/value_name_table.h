#pragma once

// The shape shared by every product enumeration: a struct named after the enumeration holding a
// nested `Type` and a constant table of its values and names in ascending order of value. Both
// are made from one list per enumeration, so the enumerators and the texts cannot drift apart.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vul::types {

// One entry of a value-name table.
struct ValueName {
    int32_t value;
    std::string_view name;
};

namespace detail {

constexpr char FoldAsciiCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i])) {
            return false;
        }
    }
    return true;
}

// Value lookups search the table by halving, so it must never go down. A value may repeat (a
// second name for the same value).
template <size_t N>
constexpr bool IsInValueOrder(const ValueName (&table)[N]) {
    for (size_t i = 1; i < N; ++i) {
        if (table[i].value < table[i - 1].value) {
            return false;
        }
    }
    return true;
}

// Names are read back ignoring case, so two names of one enumeration may not differ in case only.
template <size_t N>
constexpr bool HasDistinctNames(const ValueName (&table)[N]) {
    for (size_t i = 0; i < N; ++i) {
        for (size_t j = i + 1; j < N; ++j) {
            if (EqualIgnoringAsciiCase(table[i].name, table[j].name)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace detail
}  // namespace vul::types

#define VUL_TYPES_ENUMERATOR(name, value) name = value,
#define VUL_TYPES_VALUE_NAME(name, value) ::vul::types::ValueName{value, #name},

// Defines `struct Enum { enum Type : int32_t {...}; static constexpr ValueName ValueNames[]; }`
// from an X-macro list of (name, value). The underlying type is fixed and signed because records
// hold -1 for "not set".
#define VUL_TYPES_DEFINE_ENUM(Enum, LIST)                                                  \
    struct Enum {                                                                          \
        enum Type : int32_t { LIST(VUL_TYPES_ENUMERATOR) };                                \
        static constexpr ::vul::types::ValueName ValueNames[] = {LIST(VUL_TYPES_VALUE_NAME)}; \
    };                                                                                     \
    static_assert(::vul::types::detail::IsInValueOrder(Enum::ValueNames),                 \
                  #Enum ": values must ascend");                                           \
    static_assert(::vul::types::detail::HasDistinctNames(Enum::ValueNames),               \
                  #Enum ": names must differ ignoring case");
