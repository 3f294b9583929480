// Writing a settings structure as INI settings text, whole or restricted to the settings that a
// list of dotted names selects, and the change list that reproduces a whole structure.
#pragma once

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "oxa/any_struct.h"
#include "oxa/interfaces.h"
#include "vul_common/settings_change_list.h"
#include "vul_common/storage_interfaces.h"

namespace vul::tools {

// The filters that selected nothing (their text form: JoinQuotedNames). No std::exception.
class WriteSettingsUnusedFiltersException : public std::set<std::string> {
public:
    explicit WriteSettingsUnusedFiltersException(const std::set<std::string>& unused)
        : std::set<std::string>(unused) {}
};

// Writes the settings as INI text; with filters only the selected values and nodes, each placed
// directly below the root under its last name (an array element under its array's name). Throws
// WriteSettingsUnusedFiltersException, std::invalid_argument for a value holding a line break, and
// the exceptions of the storage calls; after a throw nothing has been written.
void WriteSettings(oxa::IServiceLocator* locator, const oxa::any_struct_t& settings,
                   const std::vector<std::string>& filters, std::ostream& stream);

// Copies what the filters select from the tree below from into destination; every filter that
// selected something is removed from the set.
void CopyFilteredStorage(oxa::IStorage* from, std::set<std::string>& filters, std::string prefix,
                         oxa::IStorage*& destination);

// Replaces out with the change list that reproduces the whole structure (read from its INI text;
// marked as read from a settings text). Throws on errors.
void MakeChangeList(oxa::IServiceLocator* locator, const oxa::any_struct_t& settings,
                    vul::settings::SettingsChangeList& out);

}  // namespace vul::tools
