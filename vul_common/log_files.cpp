/*
 * Builds the name prefix that carries the process id, and thins a folder's log files down to a
 * given count. Removal filters the directory entries by type and name, sorts them by modification
 * time and then deletes in two passes over the same sorted list. It expects the bare name without
 * the process id, because the pattern matches the number itself.
 */
#include "vul_common/log_files.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <regex>
#include <vector>

#include <boost/filesystem.hpp>

#include "oxa/exception.h"

namespace vul::tools {

namespace {

namespace fs = boost::filesystem;

// What follows the prefix in a log file's name. The prefix itself is compared as text: inserted
// into the pattern it would keep the meaning of its characters ("." matching anything, "+" or "("
// changing the pattern or making it invalid).
const std::regex& LogNameTail()
{
    static const std::regex tail("^\\.([0-9]+)\\.(.*)\\.log$", std::regex::ECMAScript);
    return tail;
}

bool IsLogFileName(const std::string& fileName, const std::string& namePrefix)
{
    // A name shorter than the prefix already fails here, so the iterator below stays inside the
    // name. With prefix "gui", "gui.412.a.log" leaves ".412.a.log" and matches; "gui2.412.a.log"
    // leaves "2.412.a.log" and does not.
    if (fileName.compare(0, namePrefix.size(), namePrefix) != 0)
        return false;
    return std::regex_match(fileName.begin() + static_cast<std::ptrdiff_t>(namePrefix.size()), fileName.end(),
                            LogNameTail());
}

struct LogFile {
    fs::path path;
    std::time_t modified;
};

}  // namespace

std::string MakeLogFilePrefix(const std::string& name)
{
    return name + "." + std::to_string(::getpid()) + ".";
}

result_t RemoveOldLogFiles(const std::string& folder, const std::string& namePrefix, std::size_t keep)
{
    try {
        std::vector<LogFile> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(folder))) {
            if (!fs::is_regular_file(entry.status()))
                continue;
            if (!IsLogFileName(entry.path().filename().string(), namePrefix))
                continue;
            files.push_back({entry.path(), fs::last_write_time(entry.path())});
        }
        std::sort(files.begin(), files.end(),
                  [](const LogFile& a, const LogFile& b) { return a.modified < b.modified; });

        if (files.size() <= keep)
            return 1;
        std::size_t surplus = files.size() - keep;

        const std::time_t now = std::time(nullptr);
        std::vector<bool> removed(files.size(), false);
        for (std::size_t i = 0; i < files.size() && surplus > 0; ++i) {
            // By its date such a file sorts as the newest and would be kept. With 7 files, `keep`
            // 5 and one dated ahead, that one goes here and the oldest in the second pass.
            if (files[i].modified > now) {
                fs::remove(files[i].path);
                removed[i] = true;
                --surplus;
            }
        }
        for (std::size_t i = 0; i < files.size() && surplus > 0; ++i) {
            // Removing a file a second time would lower the surplus without deleting anything.
            if (!removed[i]) {
                fs::remove(files[i].path);
                --surplus;
            }
        }
        return 0;
    } catch (...) {
        return oxa::ResultFromCurrentException();
    }
}

}  // namespace vul::tools
