#include "vul_utils/setting_names.h"

#include "vul_utils/enum_catalogue.h"
#include "vul_utils/setting_name_lists.h"

namespace vul::types {
namespace {

FieldEnumMapType MakeFieldEnumMap() {
    FieldEnumMapType map;
    // The first pairing of a name wins: a later pair with the same name is ignored.
#define VUL_TYPES_INSERT_PAIR(name, Enum) map.emplace(#name, RegistryPositionOf<Enum>);
    VUL_TYPES_FIELD_ENUM_PAIRS(VUL_TYPES_INSERT_PAIR)
#undef VUL_TYPES_INSERT_PAIR
    return map;
}

NumericSettingNamesType MakeNumericSettingNames() {
    NumericSettingNamesType names;
#define VUL_TYPES_INSERT_NAME(name) names.emplace(#name);
    VUL_TYPES_NUMERIC_SETTING_NAMES(VUL_TYPES_INSERT_NAME)
#undef VUL_TYPES_INSERT_NAME
    return names;
}

}  // namespace

const FieldEnumMapType FieldEnumMap = MakeFieldEnumMap();
const NumericSettingNamesType NumericSettingNames = MakeNumericSettingNames();

}  // namespace vul::types
