/*
 * Scans the arguments for a name and parses the one after it strictly as a decimal count.
 */
#include "platform/service/bench/bench_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mivo::bench {

long PositiveOption(int argc, char** argv, const char* name, long fallback) {
    // Stopping one short keeps argv[i + 1] an argument, so a name given last yields the fallback.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) continue;
        char* end = nullptr;
        const long value = std::strtol(argv[i + 1], &end, 10);
        if (end == argv[i + 1] || *end != '\0' || value <= 0) {
            std::fprintf(stderr, "%s wants a positive number, not \"%s\"\n", name, argv[i + 1]);
            std::exit(2);
        }
        return value;
    }
    return fallback;
}

}  // namespace mivo::bench
