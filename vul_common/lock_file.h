// The per-user single-instance lock of the GUI: an advisory whole-file lock on a file that holds the
// holder's process id.
#pragma once

#include <sys/types.h>

#include <optional>
#include <ostream>
#include <string>

namespace vul::tools {

// The system's text for an errno value.
std::string GetErrorText(int error);

// "/tmp/.mivo-gui-" + uid + ".pid".
std::string MakeLockFilePath(unsigned int uid);

class LockFile {
public:
    // Opens (creating if needed) and tries to lock the file; when the lock was obtained, writes this
    // process's id into it. Failures are oxa::CheckResultFailedException; with allowAlreadyLocked
    // false a lock held elsewhere is one too (0x80000067), with true the object is built with
    // `locked` false. The path lies in a folder shared with other users: a symbolic link in its
    // place, or anything but a regular file of this user, is refused.
    LockFile(const std::string& path, bool allowAlreadyLocked);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // The first phase of construction: open and try to lock. Leaves nothing open when it throws.
    void Open(const std::string& path, bool allowAlreadyLocked);

    // The first line of the file, read through a descriptor of its own.
    void ReadContents(std::string& out) const;

    // The process id in the file, parsed like std::stoi (std::invalid_argument, std::out_of_range).
    int GetPid() const;

    // The id of the process that holds the lock when the file names one that may be signalled:
    // decimal digits only, above 0. Never throws; otherwise gives nothing and says why in `problem`.
    // kill() with 0 or a negative id would signal whole process groups or every process of the user.
    std::optional<pid_t> GetHolderPid(std::string& problem) const noexcept;

    int fd = -1;
    std::string path;
    bool locked = false;

private:
    void Release() noexcept;
};

// What the start-up does when another process holds the lock: sends it `signal` and reports on
// `out` ("Already running instance with pid N has been notified", exit code 0), or reports on
// `err` why it could not (exit code 1): the holder does not answer the signal, or the lock file
// names no process that may be signalled.
int NotifyRunningInstance(const LockFile& lock, int signal, std::ostream& out, std::ostream& err);

}  // namespace vul::tools
