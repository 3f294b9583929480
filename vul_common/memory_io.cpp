/*
 * Creates the stream object over the caller's string and hands it out through out, which a failed
 * call leaves null.
 */
#include "vul_common/memory_io.h"

namespace oxa::memory_io {

result_t CreateMemoryIO(types::string8_t* target, IIO** out) {
    if (!out)
        return errInvalidArgument;
    *out = nullptr;
    if (!target)
        return errInvalidArgument;
    Object<detail::MemoryIO, SimpleObjectFactory>* created = nullptr;
    const result_t result = Object<detail::MemoryIO, SimpleObjectFactory>::Create(created, target);
    if (OXA_SUCCEEDED(result)) *out = created;
    return result;
}

}  // namespace oxa::memory_io
