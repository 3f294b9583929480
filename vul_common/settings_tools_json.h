// Settings as JSON: the reader that turns a JSON document into a change list, and the writer that
// prints a settings structure as readable JSON text.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include <json/json.h>

#include "oxa/any_struct.h"
#include "oxa/interfaces.h"
#include "vul_common/native_path.h"
#include "vul_common/settings_change_list.h"

namespace vul::tools::json {

// Depth (0 at the document's top level) to the name component chosen at that depth.
typedef std::map<std::int32_t, std::string> ComponentTable;

// Appends the leaves of the JSON file as changes and marks the list as read from a settings text.
// 0, or 0x8000004B (traced) for a file that does not parse or a member that cannot be read; the
// entries appended before stay.
result_t LoadChangeListJson(oxa::IServiceLocator* locator, const vul::NativePath& path,
                            vul::settings::SettingsChangeList& list);

// Appends one entry per leaf below value: names are dotted paths, array elements and numeric
// member names "item_" with at least four digits; null leaves and "nodisplay_" leaves are left out.
// Throws JsonCpp's errors and std::stoi's for a number that does not fit.
void ChangeListFromJson(const Json::Value& value, ComponentTable table, vul::settings::SettingsChangeList& list,
                        std::int32_t depth);

// Writes the settings as JSON: enumeration values by name, booleans "Yes"/"No", internal members
// left out. 0; failures are exceptions.
result_t WriteSettingsJson(oxa::IServiceLocator* locator, const oxa::any_struct_t& settings, std::ostream& out);

// Rewrites leaf values as settings texts show them.
void ConvertValueTexts(Json::Value& value);

// Removes "unique_id" and "nodisplay_..." members at every depth.
void RemoveHiddenMembers(Json::Value& value);

}  // namespace vul::tools::json
