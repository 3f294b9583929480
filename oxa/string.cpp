/*
 * Compiles the narrow and UTF-16 strings once for the program, matching the header's extern
 * template declarations, and holds their out-of-line length errors and the path join.
 */
#include "oxa/string.h"

namespace oxa {
namespace types {
namespace detail {

void ThrowReserveExtraLengthError() { throw std::length_error("oxa::basic_string_t::reserve_extra()"); }

void ThrowResizeExtraAtLengthError() { throw std::length_error("oxa::basic_string_t::resize_extra_at"); }

}  // namespace detail

template class basic_string_t<char, oxa::char_traits<char>, oxa::abi_v1_allocator>;
template class basic_string_t<char16_t, oxa::char_traits<char16_t>, oxa::abi_v1_allocator>;

}  // namespace types

namespace detail {

types::string16_t JoinPath(const types::string16_t& first, const types::string16_t& second) {
  types::string16_t result;
  const std::size_t needed = first.size() + second.size() + 1;
  // Both appends then fit without another allocation: lengths 5 and 6 need 12, beyond 7 inline, so
  // capacity becomes 14.
  if (needed > result.capacity()) result.reserve_extra(nullptr, needed);
  result.append(first);
  if (second.empty()) return result;
  if (!result.empty() && result[result.size() - 1] != u'/') result.append(1, u'/');
  result.append(second);
  return result;
}

}  // namespace detail
}  // namespace oxa
