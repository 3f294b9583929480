#pragma once

// The enum-name registry: a two-way lookup between values and names for every enumeration that
// settings, change lists and event texts write by name, and the conversions built on it.
//
// Values to names never throw: a value without a name gives the empty text. Names to values
// ignore the case of the letters a to z only (no locale is consulted, so a process locale such
// as a Turkish one cannot change what matches) and throw std::runtime_error naming the text.
// Setting and field names are matched exactly, case included.
//
// The registry is built on its first use, from whichever thread comes first; other callers wait
// until it is complete. A build that fails (out of memory) is retried by the next call. Afterwards
// every function here may run on any number of threads at once.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include <boost/bimap.hpp>
#include <boost/bimap/set_of.hpp>
#include <boost/bimap/vector_of.hpp>

#include "vul_utils/enum_catalogue.h"
#include "vul_utils/setting_names.h"

namespace vul::types {

// Orders names by their characters with a to z folded to upper case; a proper prefix is smaller.
struct NameLessIgnoringCase {
    bool operator()(const std::string& left, const std::string& right) const;
};

// One enumeration: the value view keeps the table order (values ascend; a value may repeat), the
// name view holds each name once, ignoring case.
using EnumNames = boost::bimap<boost::bimaps::vector_of<uint32_t>,
                               boost::bimaps::set_of<std::string, NameLessIgnoringCase>>;
using EnumNameRegistry = std::array<EnumNames, RegistrySize>;

// The registry, indexed by registry position (see enum_catalogue.h). The first call builds it.
const EnumNameRegistry& EnumRegistry();

// ---- Value to name, per enumeration

#define VUL_TYPES_DECLARE_TO_STRING_0(Enum)
#define VUL_TYPES_DECLARE_TO_STRING_1(Enum) std::string ToString(Enum::Type value);
#define VUL_TYPES_DECLARE_TO_STRING(position, Enum, hasToString) \
    VUL_TYPES_DECLARE_TO_STRING_##hasToString(Enum)
VUL_TYPES_REGISTRY(VUL_TYPES_DECLARE_TO_STRING)
#undef VUL_TYPES_DECLARE_TO_STRING
#undef VUL_TYPES_DECLARE_TO_STRING_1
#undef VUL_TYPES_DECLARE_TO_STRING_0

// "No" or "Yes".
std::string ToString(bool value);

// A plain number, or an enumeration without an overload of its own, would otherwise convert
// silently to bool and come out as "Yes" or "No".
template <typename T>
std::enable_if_t<(std::is_integral_v<T> || std::is_enum_v<T>) && !std::is_same_v<T, bool>, std::string>
ToString(T) = delete;

// ---- Name to value, per enumeration: FromString<DangerLevel::Type>("critical") gives Critical.
// Throws std::runtime_error "There is no such '<enumeration>' value: " followed by the name.

template <typename T>
T FromString(const std::string& name);

template <>
bool FromString<bool>(const std::string& name);  // true for every value but 0
#define VUL_TYPES_DECLARE_FROM_STRING(Enum) \
    template <>                             \
    Enum::Type FromString<Enum::Type>(const std::string& name);
VUL_TYPES_DECLARE_FROM_STRING(DangerLevel)
VUL_TYPES_DECLARE_FROM_STRING(Initiator)
VUL_TYPES_DECLARE_FROM_STRING(TraceLevel)
VUL_TYPES_DECLARE_FROM_STRING(AdditionalName)
VUL_TYPES_DECLARE_FROM_STRING(TavUsage)
VUL_TYPES_DECLARE_FROM_STRING(EncryptedConnectionsScanErrorAction)
VUL_TYPES_DECLARE_FROM_STRING(MonitorNetworkPorts)
VUL_TYPES_DECLARE_FROM_STRING(InterceptorProtectionMode)
VUL_TYPES_DECLARE_FROM_STRING(ContainerScanAction)
VUL_TYPES_DECLARE_FROM_STRING(ImageAction)
VUL_TYPES_DECLARE_FROM_STRING(AppControlMode)
VUL_TYPES_DECLARE_FROM_STRING(AppControlRulesAction)
VUL_TYPES_DECLARE_FROM_STRING(AppControlRuleStatus)
VUL_TYPES_DECLARE_FROM_STRING(EventName)
VUL_TYPES_DECLARE_FROM_STRING(FilesystemType)
#undef VUL_TYPES_DECLARE_FROM_STRING

// ---- Conversions by setting or event-field name

// The setting-name map entry of a name, or FieldEnumMap.end() when its values take no enumeration.
FieldEnumMapType::const_iterator FindFieldEnum(const std::string& fieldName);

// The value's name in the field's enumeration ("" when it has none), or the value in decimal for a
// field without enumeration.
std::string FieldValueToString(const std::string& fieldName, uint32_t value);

// A stored value text as it is shown or written: a text that reads as an unsigned number goes
// through FieldValueToString (so "007" becomes "7"); any other text comes back unchanged.
std::string ValueToString(const std::string& fieldName, const std::string& text);

// A text given by a user or a file as it is stored: an enumeration's name becomes its value in
// decimal; a numeric setting must read as an unsigned number without "-" and is kept as given;
// anything else is kept. Throws std::runtime_error "Invalid value provided: <text> for type <name>".
std::string ValueFromString(const std::string& fieldName, const std::string& text);

// Reads an optional "+" or "-" followed by decimal digits to the end of the text, at most
// 4294967295; "-" negates modulo 2^32. Anything else (spaces, separators, "" or a sign alone) fails.
std::optional<uint32_t> ReadUnsignedNumber(const std::string& text);

}  // namespace vul::types
