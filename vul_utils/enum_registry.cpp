/*
 * Keeps a value-to-name and a name-to-value view for every registered enumeration and converts
 * settings and typed values through them. EnumRegistry builds the whole registry on first use from
 * the ValueNames tables; after that it is only read. Typed ToString and FromString reach their
 * entry through EntryOf at compile-time positions, while the field functions find a position at
 * run time by setting name in FieldEnumMap. Both routes end in NameOf, where a missing name is an
 * empty string, or ValueOf, where a missing value is nullopt and the caller decides to throw.
 */
#include "vul_utils/enum_registry.h"

#include <algorithm>
#include <stdexcept>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/lexical_cast/try_lexical_convert.hpp>

namespace vul::types {
namespace {

// Only a to z fold; bytes outside ASCII compare as they are, whatever the process locale says.
struct AsciiLessIgnoringCase {
    bool operator()(char left, char right) const {
        // Comparing as unsigned char puts bytes from 0x80 after ASCII even where char is signed.
        return static_cast<unsigned char>(detail::FoldAsciiCase(left)) <
               static_cast<unsigned char>(detail::FoldAsciiCase(right));
    }
};

template <size_t N>
void Fill(EnumNames& names, const ValueName (&table)[N]) {
    for (const ValueName& entry : table) {
        // A name that the name view already holds (ignoring case) stays out of both views; the
        // tables guarantee there is none, this keeps the views consistent if one slips in.
        names.left.push_back(EnumNames::left_value_type(static_cast<uint32_t>(entry.value),
                                                        std::string(entry.name)));
    }
}

EnumNameRegistry BuildRegistry() {
    EnumNameRegistry registry;
// Each catalogue row becomes one call, for example Fill(registry[1], Action::ValueNames).
#define VUL_TYPES_FILL_ENTRY(position, Enum, hasToString) Fill(registry[position], Enum::ValueNames);
    VUL_TYPES_REGISTRY(VUL_TYPES_FILL_ENTRY)
#undef VUL_TYPES_FILL_ENTRY
    return registry;
}

// The name of the first entry whose value equals v, found by halving over the table order.
std::string NameOf(const EnumNames& names, uint32_t value) {
    // Halving needs the entries in ascending value order, and Fill appends them in table order, so
    // each ValueNames table must be sorted by value. An unsorted row could be missed and yield an
    // empty name.
    auto it = std::lower_bound(names.left.begin(), names.left.end(), value,
                               [](const EnumNames::left_value_type& entry, uint32_t v) {
                                   return entry.first < v;
                               });
    // lower_bound stops at the first value not below the one sought, so a gap lands on a larger
    // value: with values 1 and 3, looking for 2 stops at 3.
    if (it != names.left.end() && it->first == value) {
        return it->second;
    }
    return std::string();
}

std::optional<uint32_t> ValueOf(const EnumNames& names, const std::string& name) {
    auto it = names.right.find(name);
    if (it == names.right.end()) {
        return std::nullopt;
    }
    return it->second;
}

template <typename Enum>
const EnumNames& EntryOf() {
    // Taken once, under the same one-time guard as the registry itself.
    static const EnumNames& names = EnumRegistry()[RegistryPositionOf<Enum>];
    return names;
}

template <typename Enum>
uint32_t FromStringOf(const std::string& name, const char* message) {
    std::optional<uint32_t> value = ValueOf(EntryOf<Enum>(), name);
    if (!value) {
        // The text sought is appended as given, so the message must end with its own separator.
        throw std::runtime_error(message + name);
    }
    return *value;
}

[[noreturn]] void ThrowInvalidValue(const std::string& fieldName, const std::string& text) {
    throw std::runtime_error("Invalid value provided: " + text + " for type " + fieldName);
}

}  // namespace

bool NameLessIgnoringCase::operator()(const std::string& left, const std::string& right) const {
    return boost::algorithm::lexicographical_compare(left, right, AsciiLessIgnoringCase());
}

const EnumNameRegistry& EnumRegistry() {
    // A throwing build leaves the guard open, so the next call builds again from the start.
    static const EnumNameRegistry registry = BuildRegistry();
    return registry;
}

// The catalogue's last column picks one of these two macros by token pasting; 0 expands to nothing
// and defines no overload.
#define VUL_TYPES_DEFINE_TO_STRING_0(Enum)
#define VUL_TYPES_DEFINE_TO_STRING_1(Enum)                                            \
    std::string ToString(Enum::Type value) {                                          \
        return NameOf(EntryOf<Enum>(), static_cast<uint32_t>(value));                 \
    }
#define VUL_TYPES_DEFINE_TO_STRING(position, Enum, hasToString) \
    VUL_TYPES_DEFINE_TO_STRING_##hasToString(Enum)
VUL_TYPES_REGISTRY(VUL_TYPES_DEFINE_TO_STRING)
#undef VUL_TYPES_DEFINE_TO_STRING
#undef VUL_TYPES_DEFINE_TO_STRING_1
#undef VUL_TYPES_DEFINE_TO_STRING_0

std::string ToString(bool value) {
    // bool shares the YesNo entry, so the rows there must use the values 0 and 1.
    return NameOf(EntryOf<YesNo>(), value ? 1u : 0u);
}

template <>
bool FromString<bool>(const std::string& name) {
    return FromStringOf<YesNo>(name, "There is no such 'bool' value: ") != 0;
}

#define VUL_TYPES_DEFINE_FROM_STRING(Enum, message)                                  \
    template <>                                                                      \
    Enum::Type FromString<Enum::Type>(const std::string& name) {                     \
        return static_cast<Enum::Type>(FromStringOf<Enum>(name, message));           \
    }
VUL_TYPES_DEFINE_FROM_STRING(DangerLevel, "There is no such 'DangerLevel::Type' value: ")
VUL_TYPES_DEFINE_FROM_STRING(Initiator, "There is no such 'Initiator::Type' value: ")
VUL_TYPES_DEFINE_FROM_STRING(TraceLevel, "There is no such 'TraceLevel::Type' value: ")
VUL_TYPES_DEFINE_FROM_STRING(AdditionalName, "There is no such 'AdditionalName::Type' value: ")
VUL_TYPES_DEFINE_FROM_STRING(TavUsage, "There is no such 'TavUsage::Type' value: ")
VUL_TYPES_DEFINE_FROM_STRING(EncryptedConnectionsScanErrorAction,
                             "There is no such 'EncryptedConnectionsScanErrorAction::Type' value: ")
VUL_TYPES_DEFINE_FROM_STRING(MonitorNetworkPorts, "There is no such 'MonitorNetworkPorts::Type' value: ")
VUL_TYPES_DEFINE_FROM_STRING(InterceptorProtectionMode,
                             "There is no such 'InterceptorProtectionMode::Type' value: ")
VUL_TYPES_DEFINE_FROM_STRING(ContainerScanAction, "There is no such 'ContainerScanAction::Type' value: ")
VUL_TYPES_DEFINE_FROM_STRING(ImageAction, "There is no such 'ImageAction::Type' value: ")
VUL_TYPES_DEFINE_FROM_STRING(AppControlMode, "There is no such 'AppControlMode::Type' value: ")
VUL_TYPES_DEFINE_FROM_STRING(AppControlRulesAction, "There is no such 'AppControlRulesAction::Type' value: ")
VUL_TYPES_DEFINE_FROM_STRING(AppControlRuleStatus, "There is no such 'AppControlRuleStatus::Type' value: ")
VUL_TYPES_DEFINE_FROM_STRING(EventName, "There is no such 'EventName::Type' value: ")
VUL_TYPES_DEFINE_FROM_STRING(FilesystemType, "There is no such 'FilesystemType::Type' value: ")
#undef VUL_TYPES_DEFINE_FROM_STRING

FieldEnumMapType::const_iterator FindFieldEnum(const std::string& fieldName) {
    return FieldEnumMap.find(fieldName);
}

std::string FieldValueToString(const std::string& fieldName, uint32_t value) {
    auto field = FindFieldEnum(fieldName);
    if (field == FieldEnumMap.end()) {
        // A field without an enumeration shows its number, while a known field whose value has no
        // name gives an empty string.
        return std::to_string(value);
    }
    return NameOf(EnumRegistry()[field->second], value);
}

std::string ValueToString(const std::string& fieldName, const std::string& text) {
    std::optional<uint32_t> number = ReadUnsignedNumber(text);
    // Text that is no 32-bit number, such as a name or 4294967296, passes through unchanged.
    if (!number) {
        return text;
    }
    return FieldValueToString(fieldName, *number);
}

std::string ValueFromString(const std::string& fieldName, const std::string& text) {
    auto field = FindFieldEnum(fieldName);
    if (field != FieldEnumMap.end()) {
        std::optional<uint32_t> value = ValueOf(EnumRegistry()[field->second], text);
        // For an enumeration field only a name is accepted: a number such as "1" is looked up as a
        // name too and throws if no entry is called that.
        if (!value) {
            ThrowInvalidValue(fieldName, text);
        }
        return std::to_string(*value);
    }
    if (NumericSettingNames.count(fieldName) != 0) {
        // The minus needs its own test because ReadUnsignedNumber accepts a sign and wraps the
        // value: -1 reads as 4294967295. Accepted text is returned as typed, so "+5" keeps its
        // plus.
        if (!ReadUnsignedNumber(text) || text[0] == '-') {
            ThrowInvalidValue(fieldName, text);
        }
    }
    // A field in neither FieldEnumMap nor NumericSettingNames gets here unchecked.
    return text;
}

std::optional<uint32_t> ReadUnsignedNumber(const std::string& text) {
    // The shape is checked here rather than left to the conversion, which would accept the digit
    // grouping of a process locale ("1,000").
    size_t digits = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    // Catches the empty text (0 of 0) and a lone sign (1 of 1); all_of would accept either, as it
    // is true for an empty range.
    if (digits == text.size()) {
        return std::nullopt;
    }
    if (!std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    uint32_t value = 0;
    // Digits alone can still overflow: 4294967295 converts, 4294967296 fails.
    if (!boost::conversion::try_lexical_convert(text, value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace vul::types
