/*
 * Puts malloc, realloc and free behind IAllocator in one function-local static, built on the first
 * HeapAllocator call, with constant reference counts, so that taking or releasing a reference
 * changes nothing.
 */
#include "platform/remoting/heap_allocator.h"

#include <cstdlib>

namespace oxa::remoting {

namespace {

class Heap final : public IAllocator {
public:
    // Counted for its users' sake; the one object lives as long as the process.
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    result_t QueryInterface(iid_t iid, void** out) override {
        if (!out) return errInvalidArgument;
        if (iid != iidObject && iid != iidAllocator) {
            *out = nullptr;
            return errInterfaceNotSupported;
        }
        *out = static_cast<IAllocator*>(this);
        return sOk;
    }
    // A size of 0 is raised to 1 here and in Reallocate: malloc(0) may return null, which reads as
    // a failure.
    void* Allocate(std::size_t size) override { return std::malloc(size ? size : 1); }
    void* Reallocate(void* block, std::size_t size) override { return std::realloc(block, size ? size : 1); }
    void Free(void* block) override { std::free(block); }
};

}  // namespace

IAllocator* HeapAllocator() noexcept {
    static Heap heap;
    return &heap;
}

}  // namespace oxa::remoting
