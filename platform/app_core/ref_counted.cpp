/*
 * Holds the one live-object counter that RefCounted constructors and destructors update.
 */
#include "platform/app_core/ref_counted.h"

namespace app_core::standin {

// A function, because a static member of the RefCounted template would give each instantiation its
// own counter.
std::atomic<int>& LiveObjectCount() noexcept {
  static std::atomic<int> count{0};
  return count;
}

}  // namespace app_core::standin
