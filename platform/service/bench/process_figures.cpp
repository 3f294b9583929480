/*
 * Takes CPU time from the kernel's process clocks, and the thread count and load from /proc.
 */
#include "platform/service/bench/process_figures.h"

#include <dirent.h>
#include <time.h>

#include <fstream>
#include <string>

namespace mivo::bench {

std::int64_t ProcessCpuNs(pid_t pid) {
    clockid_t clock = CLOCK_PROCESS_CPUTIME_ID;
    // The process clock of another process covers the same: every thread, also the ended ones.
    if (pid != 0 && ::clock_getcpuclockid(pid, &clock) != 0) return -1;
    timespec t{};
    if (::clock_gettime(clock, &t) != 0) return -1;
    // Seconds are widened before the multiplication; 3 s and 5 ns give 3000000005.
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int ThreadCount(pid_t pid) {
    const std::string path = pid == 0 ? std::string("/proc/self/task") : "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return -1;
    int count = 0;
    // Each thread has one entry here; the test drops "." and "..".
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    ::closedir(dir);
    return count;
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five;
    in >> one >> five;
    // When the file cannot be read, both strings stay empty and a single space is returned.
    return one + " " + five;
}

}  // namespace mivo::bench
