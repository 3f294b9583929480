#pragma once

// Uniform access to the value-name tables for the tests.

#include <cstddef>
#include <iterator>
#include <vector>

#include "vul_utils/enum_catalogue.h"

namespace vul::types::testing {

struct TableView {
    const char* enumeration;
    const ValueName* entries;
    size_t size;

    const ValueName* begin() const { return entries; }
    const ValueName* end() const { return entries + size; }
};

template <typename Enum>
TableView View(const char* enumeration) {
    return {enumeration, Enum::ValueNames, std::size(Enum::ValueNames)};
}

// The tables of the registry, indexed by registry position.
inline const std::vector<TableView>& RegistryTables() {
    static const std::vector<TableView> tables = {
#define VUL_TEST_VIEW(position, Enum, hasToString) View<Enum>(#Enum),
        VUL_TYPES_REGISTRY(VUL_TEST_VIEW)
#undef VUL_TEST_VIEW
    };
    return tables;
}

}  // namespace vul::types::testing
