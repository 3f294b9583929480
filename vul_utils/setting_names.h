#pragma once

// How a value is converted by the name of its setting or event field: the enumeration whose names
// the values take, or whether the value must be an unsigned number. Both are filled before `main`
// and only read afterwards, so any thread may read them without a lock.

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace vul::types {

// Setting or event-field name (exact, case-sensitive) to the registry position of the enumeration
// whose names its values take.
using FieldEnumMapType = std::map<std::string, uint32_t>;
extern const FieldEnumMapType FieldEnumMap;

// Settings whose values must read as unsigned 32-bit numbers (exact, case-sensitive names).
using NumericSettingNamesType = std::set<std::string>;
extern const NumericSettingNamesType NumericSettingNames;

}  // namespace vul::types
