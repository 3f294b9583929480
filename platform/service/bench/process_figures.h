// What a process costs, read from the kernel: the CPU time of all its threads together (including
// threads that have ended) and the number of threads it has now; and how busy the machine is.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace mivo::bench {

// Nanoseconds of CPU that process pid (0: this process) has used, user and system time of every
// thread; -1 when it cannot be read (no such process).
std::int64_t ProcessCpuNs(pid_t pid = 0);

// The threads of process pid (0: this process) as listed in /proc; -1 when it cannot be read.
int ThreadCount(pid_t pid = 0);

// The machine's load average over one and five minutes ("3.12 2.80"), as /proc/loadavg has it.
std::string LoadAverage();

}  // namespace mivo::bench
