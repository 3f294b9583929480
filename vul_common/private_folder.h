// Per-user folders below a parent that several users share (the per-user trace and crash-dump
// folders).
#pragma once

#include <string>

#include "oxa/interfaces.h"

namespace vul::tools {

// Creates the folder (mode 0700) in its parent, which must exist, and accepts it only when it is
// now a directory (not a symbolic link) owned by the effective user. Another user may have planted
// a link or a folder of their own in the shared parent; then the folder must not be used and
// `problem` says why.
//
// The shared parents are never created here: they belong to the install, which makes them 1777. A
// parent made by the first user to start the program would be that user's, with the program's
// file-creation mask (077), and would lock every other user out of it.
bool PreparePrivateFolder(const std::string& path, std::string& problem);

// Whether path (absolute; a symbolic link is followed) is a folder of the effective user that
// neither its group nor others may write, so that nothing in it can have been put there by another
// user. Creates nothing; otherwise `problem` says why not.
bool IsFolderOfUserAlone(const std::string& path, std::string& problem);

// Reports a problem found while the program starts: to the tracer when there is one, else to
// the standard error stream (the tracer of the hosting infrastructure does not exist yet).
void ReportStartupProblem(oxa::ITracer* tracer, const std::string& text);

}  // namespace vul::tools
