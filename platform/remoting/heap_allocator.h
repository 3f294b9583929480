// The allocator of the structures that the client's proxies hand out (the application settings in
// their holder): the C heap, one object for the whole process, never destroyed.
#pragma once

#include "oxa/interfaces.h"

namespace oxa::remoting {

// Borrowed; take a reference when keeping it.
IAllocator* HeapAllocator() noexcept;

}  // namespace oxa::remoting
