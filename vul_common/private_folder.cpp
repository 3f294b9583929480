/*
 * Checks folders by type and owner, and reports start-up problems. PreparePrivateFolder creates
 * first and inspects afterwards, so a folder that was already there passes the same checks as a
 * new one; IsFolderOfUserAlone only inspects, and also looks at the write bits. Both share
 * IsOwnDirectory, and a refusal leaves its reason in problem.
 */
#include "vul_common/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "oxa/trace.h"
#include "vul_common/lock_file.h"

namespace vul::tools {

namespace {

// A directory of the effective user.
bool IsOwnDirectory(const struct stat& status, const std::string& path, std::string& problem) {
    if (!S_ISDIR(status.st_mode)) {
        problem = "the folder " + path + " is not a directory";
        return false;
    }
    if (status.st_uid != ::geteuid()) {
        problem = "the folder " + path + " belongs to user " + std::to_string(status.st_uid) + ", not to user " +
                  std::to_string(::geteuid());
        return false;
    }
    return true;
}

}  // namespace

bool PreparePrivateFolder(const std::string& path, std::string& problem)
{
    int createError = 0;
    // An existing entry is no error here, since the checks below decide about it. Other errors are
    // kept because lstat may overwrite errno, and they matter only if lstat fails too.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        createError = errno;

    struct stat status {};
    // lstat does not follow a final link, so the link shows up as itself and is refused below.
    if (::lstat(path.c_str(), &status) != 0) {
        problem = "the folder " + path + " cannot be created: " + GetErrorText(createError != 0 ? createError : errno);
        return false;
    }
    if (S_ISLNK(status.st_mode)) {
        problem = "the folder " + path + " is a symbolic link";
        return false;
    }
    return IsOwnDirectory(status, path, problem);
}

bool IsFolderOfUserAlone(const std::string& path, std::string& problem) {
    if (path.empty() || path[0] != '/') {
        problem = "\"" + path + "\" is no absolute path of a folder";
        return false;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        problem = "the folder " + path + " cannot be used: " + GetErrorText(errno);
        return false;
    }
    if (!IsOwnDirectory(status, path, problem)) return false;
    // Mode 0755 passes; 0775 and 0757 do not.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        problem = "the folder " + path + " may be written by other users";
        return false;
    }
    return true;
}

void ReportStartupProblem(oxa::ITracer* tracer, const std::string& text)
{
    if (tracer != nullptr) {
        OXA_TRACE_WARNING(tracer, text);
        return;
    }
    std::cerr << text << std::endl;
}

}  // namespace vul::tools
