#include "vul_common/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <vector>

#include "oxa/trace.h"
#include "vul_common/lock_file.h"

namespace vul::tools {

namespace {

std::vector<std::string> NormalisedComponents(const std::string& path)
{
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(start, end - start);
        if (component == "..") {
            if (!components.empty())
                components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.push_back(component);
        }
        start = end + 1;
    }
    return components;
}

std::string Join(bool absolute, const std::vector<std::string>& components, std::size_t count)
{
    std::string path = absolute ? "/" : "";
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0)
            path += "/";
        path += components[i];
    }
    if (path.empty())
        path = ".";
    return path;
}

bool IsDirectory(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

bool CreateFolderWithParents(const std::string& path)
{
    const bool absolute = !path.empty() && path[0] == '/';
    const std::vector<std::string> components = NormalisedComponents(path);

    // The longest part that exists; missing parts and parts below a non-directory send the walk up.
    std::size_t existing = components.size();
    for (; existing > 0; --existing) {
        struct stat status {};
        const std::string part = Join(absolute, components, existing);
        if (::stat(part.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode))
                return false;
            break;
        }
        if (errno != ENOENT && errno != ENOTDIR)
            return false;
    }

    for (std::size_t i = existing; i < components.size(); ++i) {
        const std::string part = Join(absolute, components, i + 1);
        const mode_t mode = i + 1 == components.size() ? 0700 : 0777;
        if (::mkdir(part.c_str(), mode) != 0 && !(errno == EEXIST && IsDirectory(part)))
            return false;
    }
    return true;
}

bool PreparePrivateFolder(const std::string& path, std::string& problem)
{
    CreateFolderWithParents(path);

    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        problem = "the folder " + path + " cannot be created: " + GetErrorText(errno);
        return false;
    }
    if (S_ISLNK(status.st_mode)) {
        problem = "the folder " + path + " is a symbolic link";
        return false;
    }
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

void ReportStartupProblem(oxa::ITracer* tracer, const std::string& text)
{
    if (tracer != nullptr) {
        OXA_TRACE_WARNING(tracer, text);
        return;
    }
    std::cerr << text << std::endl;
}

}  // namespace vul::tools
