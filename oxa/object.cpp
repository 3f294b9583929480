/*
 * Holds the one live-object counter that every lock, unlock and read goes through.
 */
#include "oxa/object.h"

namespace oxa {
namespace detail {

std::atomic<std::int32_t>& ModuleObjectCount() noexcept {
    // Constant-initialised, so objects built during static start-up can already be counted.
    static std::atomic<std::int32_t> count{0};
    return count;
}

}  // namespace detail

std::int32_t GetModuleObjectCount() noexcept {
    return detail::ModuleObjectCount().load(std::memory_order_seq_cst);
}

}  // namespace oxa
