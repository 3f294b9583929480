// The command line of a benchmark: options that take a count.
#pragma once

namespace mivo::bench {

// The positive number after `name` among the arguments, or fallback when `name` is not there. A
// value that is not a positive number ends the program with exit code 2 and says so.
long PositiveOption(int argc, char** argv, const char* name, long fallback);

}  // namespace mivo::bench
