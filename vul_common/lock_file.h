// The per-user single-instance lock of the GUI: an advisory whole-file lock on a file that holds the
// holder's process id.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace vul::tools {

// The system's text for an errno value.
std::string GetErrorText(int error);

// "/tmp/.mivo-gui-" + uid + ".pid".
std::string MakeLockFilePath(unsigned int uid);

// The user's runtime folder: XDG_RUNTIME_DIR when it is set and not empty, else "/run/user/" + uid.
// Nothing is checked here.
std::string GetUserRuntimeFolder(unsigned int uid);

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

// The single-instance lock of the user, as the start-up takes it (allowing it to be held elsewhere).
//
// Its place is `path`, where every instance looks first. Another user can put a file, a link or a
// FIFO there, which is never trusted; then, and whenever else the lock cannot be taken there, it is
// taken under the same file name in `fallbackFolder`, a folder that only this user may write (its
// runtime folder), and `err` is told where. A second instance runs into the same thing in the way
// and finds the first one there. An instance that gets the lock at `path` while another one still
// holds it in `fallbackFolder` (what was in the way has gone since) gives its lock up again and
// returns the other one's, not held, so that the caller notifies its holder.
//
// When `fallbackFolder` is not a folder of this user that others may not write, the failure at
// `path` is thrown (with the reason for the fallback on `err`); failures in `fallbackFolder` are
// thrown as they come (LockFile's).
std::unique_ptr<LockFile> TakeInstanceLock(const std::string& path, const std::string& fallbackFolder,
                                           std::ostream& err);

// What the start-up does when another process holds the lock: sends it `signal` and reports on
// `out` ("Already running instance with pid N has been notified", exit code 0), or reports on
// `err` why it could not (exit code 1): the holder does not answer the signal, or the lock file
// names no process that may be signalled.
int NotifyRunningInstance(const LockFile& lock, int signal, std::ostream& out, std::ostream& err);

}  // namespace vul::tools
