// Applying a change list to a settings structure through the framework's storage trees: the
// structure is serialised into a tree, the changes become a second tree of the same shape, the
// second is merged into the first, and the merged tree is deserialised into a new structure.
#pragma once

#include <cstdint>
#include <string>

#include "oxa/any_struct.h"
#include "oxa/interfaces.h"
#include "oxa/structure_descriptor.h"
#include "vul_common/settings_change_list.h"
#include "vul_common/settings_tools.h"
#include "vul_common/storage_interfaces.h"
#include "vul_common/validation_messages.h"

namespace vul::tools {

// The two settings structures whose array fields take Base64 text.
constexpr std::uint32_t kBase64SettingsId1 = 0xF3D53CC4u;
constexpr std::uint32_t kBase64SettingsId2 = 0x4E06FCA0u;

// A new structure of the same type with the changes applied. Throws std::runtime_error for a bad
// setting name (the text is the offending component), a parse error of a value (an exception that
// is no std::exception), and the framework's exceptions.
oxa::any_struct_t UpdateSettings(oxa::IServiceLocator* locator, const oxa::any_struct_t& settings,
                                 const vul::settings::SettingsChangeList& changes);

// The same without exceptions: 0 with result replaced; 0x80000046 when the list is for another
// structure; 0x8000004B with messages for the user. On failure result keeps its content.
result_t UpdateSettings(oxa::IServiceLocator* locator, const oxa::any_struct_t& settings,
                        const vul::settings::SettingsChangeList& changes, oxa::any_struct_t& result,
                        vul::ValidationMessages& messages);

// The tree of the changes for the structure with the serializable id.
oxa::objptr_t<oxa::IStorage> MakeNode(oxa::IServiceLocator* locator, oxa::types::serid_t settingsId,
                                      const vul::settings::SettingsChangeList& changes);

// A structure built from the tree.
oxa::any_struct_t Deserialize(oxa::IServiceLocator* locator, oxa::objptr_t<oxa::IStorage>& tree);

// Walks the dotted name from the root, creating the nodes on the way, and stores the value text.
void SetSettingValue(const SettingsFieldMap& map, std::uint32_t settingsId, const std::string& name,
                     const std::string& value, oxa::objptr_t<oxa::IStorage>& root);

// Copies everything of from into into: same-named values are replaced, same-named nodes merged,
// array elements that into does not have are appended after its highest element.
void MergeStorage(oxa::IStorage* from, oxa::IStorage* into);

// The element name after previous ("item_0000" for an empty or unreadable one).
std::string NextArrayItemName(const std::string& previous);

// 0x8000004B with message 583 for every value longer than 4096 characters; 0 otherwise.
result_t ValidateChangeList(const vul::settings::SettingsChangeList& changes, vul::ValidationMessages& messages);

// "0x" and the id in lower-case hex ("0" for 0).
std::string SerializableIdToString(std::uint32_t id);

}  // namespace vul::tools
