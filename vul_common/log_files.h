// Names of the per-process trace files and the removal of surplus ones.
#pragma once

#include <cstddef>
#include <string>

#include "oxa/result.h"

namespace vul::tools {

// name + "." + process id + ".": the beginning of the names of this process's trace files.
std::string MakeLogFilePrefix(const std::string& name);

// Keeps at most `keep` log files of the name prefix in the folder: the files (following links)
// named prefix + "." + decimal number + "." + anything + ".log". Files dated in the future go first,
// then the oldest. 1 when nothing had to be removed, 0 after removing, the exception's code
// otherwise (what was removed until then stays removed). The prefix is matched as plain text.
result_t RemoveOldLogFiles(const std::string& folder, const std::string& namePrefix, std::size_t keep);

}  // namespace vul::tools
