#include "oxa/vector.h"

#include <cstddef>

#include "oxa/string.h"

namespace oxa {
namespace types {
namespace detail {

// The byte layout other components rely on: begin, end, end of storage, allocator; 32 bytes.
struct vector_layout {
    template <class V>
    static constexpr bool Check() {
        static_assert(sizeof(V) == 32, "a framework vector is 32 bytes");
        static_assert(offsetof(V, m_begin) == 0, "begin first");
        static_assert(offsetof(V, m_end) == 8, "end second");
        static_assert(offsetof(V, m_capEnd) == 16, "end of storage third");
        static_assert(offsetof(V, m_alloc) == 24, "allocator last");
        return true;
    }
};

static_assert(vector_layout::Check<vector_t<std::uint32_t>>(), "");
static_assert(vector_layout::Check<vector_t<std::uint8_t>>(), "");
static_assert(vector_layout::Check<vector_t<string16_t>>(), "");

}  // namespace detail
}  // namespace types
}  // namespace oxa
