// Settings as INI text: the reader that turns INI settings text into a change list, the writer that
// prints a settings structure through its storage tree, the conversion of a structure into a tree,
// the field map of a settings structure, and the masking of credentials in traced settings lines.
//
// Setting names are dotted paths; array elements are components named "item_" and a number; the
// names "unique_id" and "nodisplay_..." are internal and never written as text.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "oxa/any_struct.h"
#include "oxa/interfaces.h"
#include "oxa/structure_descriptor.h"
#include "vul_common/native_path.h"
#include "vul_common/settings_change_list.h"
#include "vul_common/storage_interfaces.h"

namespace vul::tools {

// Lines longer than this (after trimming) are refused.
constexpr std::size_t kMaxSettingsLineLength = 4096;

// (owner serializable id, field name) -> (type id, flags) of every field reachable from a settings
// structure; ordered by owner, then by name.
typedef std::map<std::pair<std::uint32_t, std::string>, std::pair<std::int32_t, std::int32_t>> SettingsFieldMap;

// Appends the entries of the INI text to the list; section is the one in force before the first
// line. Throws std::out_of_range "settings string is too long" (no more of the line is read than
// the bound), InvalidKeyValueException, and std::runtime_error for a stream that cannot be read.
void ReadIniImpl(oxa::ITracer* tracer, std::istream& stream, std::string section,
                 vul::settings::SettingsChangeList& list);

// The file form of the reader, for a path of any length; a file that cannot be opened or read
// throws std::system_error (entries read before a failed read stay).
void ReadIni(oxa::ITracer* tracer, const vul::NativePath& path, vul::settings::SettingsChangeList& list);

// Reads the INI settings file into the list and marks it as read from a settings text. 0, or
// 0x8000004B when the file cannot be opened or read or a line is refused (the entries before it
// stay).
result_t LoadChangeList(oxa::IServiceLocator* locator, const vul::NativePath& path,
                        vul::settings::SettingsChangeList& list);

// The storage tree named "root" of the structure. Throws oxa::CheckResultFailedException.
oxa::objptr_t<oxa::IStorage> Serialize(oxa::IServiceLocator* locator, const oxa::any_struct_t& structure);

// Writes the node and everything below it as INI settings text. A value holding a line break
// throws std::invalid_argument naming the setting (the text has no escapes).
void WriteIniNode(oxa::IStorage* node, std::string prefix, std::ostream& out);

// Writes the node's own values as lines of prefix, name, "=", value.
void WriteIniValues(oxa::IStorage* node, std::ostream& out, const std::string& prefix);

// Enters the fields of the structure with the serializable id (and of everything below it) into
// the map under owner; a base structure's fields go under the same owner. Each structure is walked
// once per owner, so structures that hold or derive from themselves end the walk.
void BuildSettingsFieldMap(std::uint32_t serid, std::uint32_t owner, oxa::IStructureDescriptorCache* descriptors,
                           SettingsFieldMap& map);

// A stored value text as settings texts show it: the number of a field with an enumeration as the
// value's name ("" without one), another number in plain decimal (a negative one as it is), any
// other text unchanged.
std::string WrittenValueText(const std::string& name, const std::string& text);

// The line (or any text) as it may be traced, each secret as "***": the whole value of a key line
// whose key names a secret ("Password = hunter 2"), or of a line without '=' whose first word does
// ("Password hunter2"); else the value of every name=value pair inside it whose name does
// ("Host=h;Password=p;Port=1", up to the next blank, ';', ',' or '&'), and the password of every
// user:password@host[:port] part, each on its own (a password may hold ':' and '@' but no blank; the
// host may be missing). A value of white space only stays; a text longer than 4096 characters is
// not shown. Linear in the length of the text.
std::string MaskCredentials(const std::string& line);

// The setting name (any part of it) holds "pass", "pwd", "secret", "token" or "key", ignoring case
// and every '_' and '-' ("ProxyPwd", "Pass_word", "ApiToken", "AccessKey").
bool NamesSecret(const std::string& name);

// The value text as it may be traced or journaled for that setting: "***" for a setting that names
// a secret (a value of white space only stays), else masked as MaskCredentials masks a line.
std::string MaskedValue(const std::string& name, const std::string& value);

// 'a', 'b', 'c' (each name between single quotes, joined by ", ").
std::string JoinQuotedNames(const std::set<std::string>& names);

}  // namespace vul::tools
