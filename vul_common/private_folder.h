// Per-user folders below a parent that several users share (the per-user trace and crash-dump
// folders).
#pragma once

#include <string>

#include "oxa/interfaces.h"

namespace vul::tools {

// Creates the folder with its missing parents, without following what the path does not say:
// the path is normalised as text ("." dropped, ".." removing the component before it, repeated
// "/" merged); the longest existing part must be a directory (directly or through a link); each
// missing component below it is created in turn with mode 0777, narrowed by the file-creation
// mask, the last one with 0700. A component that exists as a directory meanwhile is accepted.
// Returns false when something could not be created; creates nothing when an existing part is
// not a directory.
bool CreateFolderWithParents(const std::string& path);

// Creates the folder as above and accepts it only when it is now a directory (not a symbolic
// link) owned by the effective user. Another user may have planted a link or a folder of their own
// in the shared parent; then the folder must not be used and `problem` says why.
bool PreparePrivateFolder(const std::string& path, std::string& problem);

// Reports a problem found while the program starts: to the tracer when there is one, else to
// the standard error stream (the tracer of the hosting infrastructure does not exist yet).
void ReportStartupProblem(oxa::ITracer* tracer, const std::string& text);

}  // namespace vul::tools
