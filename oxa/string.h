// The framework string: a counted-allocator string with a 16-byte inline buffer, over narrow
// characters (string8_t) or UTF-16 code units (string16_t, the text of every framework interface).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "oxa/allocator.h"

namespace oxa {

template <class CharT>
struct char_traits {
  typedef CharT char_type;

  // The terminator lies inside the object that holds the text, so the count never passes that
  // object's end where the compiler knows it (a literal, an array). That bound is what lets it see
  // that a short literal never takes the heap branch of a copy; unknown, it is no bound at all.
  static std::size_t length(const CharT* s) noexcept {
    const std::size_t limit = __builtin_object_size(s, 0) / sizeof(CharT);
    std::size_t n = 0;
    while (n < limit && s[n] != CharT()) ++n;
    return n;
  }
  static void copy(CharT* dst, const CharT* src, std::size_t n) noexcept {
    if (n) std::memcpy(dst, src, n * sizeof(CharT));
  }
  static void move(CharT* dst, const CharT* src, std::size_t n) noexcept {
    if (n) std::memmove(dst, src, n * sizeof(CharT));
  }
  static void assign(CharT* dst, std::size_t n, CharT c) noexcept {
    for (std::size_t i = 0; i < n; ++i) dst[i] = c;
  }
  static int compare(const CharT* a, const CharT* b, std::size_t n) noexcept {
    for (std::size_t i = 0; i < n; ++i) {
      if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
  }
};

namespace types {

template <class CharT, class Traits, class Alloc>
class basic_string_t;

namespace detail {

// An old heap block that a growing operation handed back instead of freeing it, because the
// caller's source text may lie inside it. The block goes back through the recorded handle when
// the record is destroyed or freed (or when another block replaces it).
struct deferred_free_t {
  void* block = nullptr;
  const abi_v1_allocator* handle = nullptr;
  std::size_t count = 0;  // old capacity + 1

  deferred_free_t() noexcept = default;
  deferred_free_t(const deferred_free_t&) = delete;
  deferred_free_t& operator=(const deferred_free_t&) = delete;
  ~deferred_free_t() { free(); }

  void put(void* newBlock, const abi_v1_allocator* newHandle, std::size_t newCount) noexcept {
    free();
    block = newBlock;
    handle = newHandle;
    count = newCount;
  }
  void free() noexcept {
    if (block && handle) handle->deallocate(block);
    block = nullptr;
    handle = nullptr;
    count = 0;
  }
};

[[noreturn]] void ThrowReserveExtraLengthError();
[[noreturn]] void ThrowResizeExtraAtLengthError();

}  // namespace detail

template <class CharT, class Traits = oxa::char_traits<CharT>, class Alloc = oxa::abi_v1_allocator>
class basic_string_t {
  static_assert(std::is_same<CharT, char>::value || std::is_same<CharT, char16_t>::value,
                "framework strings hold narrow characters or UTF-16 units");

 public:
  typedef CharT value_type;
  typedef CharT char_type;
  typedef Traits traits_type;
  typedef Alloc allocator_type;
  typedef std::size_t size_type;
  typedef CharT* iterator;
  typedef const CharT* const_iterator;

  // 15 narrow characters or 7 UTF-16 units fit inline (plus the terminator).
  static constexpr size_type inline_capacity = 16 / sizeof(CharT) - 1;
  // 2^64 - 3 narrow characters, 2^63 - 2 UTF-16 units.
  static constexpr size_type max_length = sizeof(CharT) == 1
                                              ? std::numeric_limits<size_type>::max() - 2
                                              : (std::numeric_limits<size_type>::max() >> 1) - 1;
  // Smallest heap capacity of a constructed string: twice the inline capacity.
  static constexpr size_type min_heap_capacity = 2 * inline_capacity;

  basic_string_t() noexcept { init_inline(); }

  // Text up to its terminator, with the given allocator (a reference is taken). Null gives "".
  basic_string_t(const CharT* text, IAllocator* allocator = nullptr) : m_alloc(allocator) {
    init_inline();
    if (text) init_copy(text, Traits::length(text));
  }
  // n characters from text (0 characters inside it are kept).
  basic_string_t(const CharT* text, size_type n, IAllocator* allocator) : m_alloc(allocator) {
    init_inline();
    if (text && n) init_copy(text, n);
  }
  // The range [first, last), with the default allocator.
  basic_string_t(const CharT* first, const CharT* last) {
    init_inline();
    if (first && last > first) init_copy(first, static_cast<size_type>(last - first));
  }
  // A copy of a standard string, with the default allocator.
  explicit basic_string_t(const std::basic_string<CharT>& text) {
    init_inline();
    if (!text.empty()) init_copy(text.data(), text.size());
  }

  // Shares the source's allocator (one more reference).
  basic_string_t(const basic_string_t& other) : m_alloc(other.m_alloc) {
    init_inline();
    if (other.m_size) init_copy(other.m_data, other.m_size);
  }

  // Takes the text over; the source is left empty (inline, size 0) with its allocator.
  basic_string_t(basic_string_t&& other) noexcept : m_alloc(other.m_alloc) {
    init_inline();
    if (other.on_heap()) {
      m_data = other.m_data;
      m_size = other.m_size;
      m_capacity = other.m_capacity;
    } else {
      std::memcpy(m_inline, other.m_inline, sizeof(m_inline));
      m_size = other.m_size;
    }
    other.m_data = other.m_inline;
    other.m_size = 0;
    other.m_capacity = inline_capacity;
    std::memset(other.m_inline, 0, sizeof(other.m_inline));
  }

  ~basic_string_t() {
    static_assert(offsetof(basic_string_t, m_data) == 0 && offsetof(basic_string_t, m_size) == 8 &&
                      offsetof(basic_string_t, m_capacity) == 16 && offsetof(basic_string_t, m_alloc) == 24 &&
                      offsetof(basic_string_t, m_inline) == 32,
                  "framework string field offsets");
    free_heap();
  }

  basic_string_t& operator=(const basic_string_t& other) {
    if (this == &other) return *this;
    if (m_alloc == other.m_alloc) {
      replace_in_place(other.m_data, other.m_size);
    } else {
      basic_string_t copy(other);
      swap(copy);
    }
    return *this;
  }

  // Takes the source's text and allocator; the old text and allocator go with the source.
  basic_string_t& operator=(basic_string_t&& other) noexcept {
    if (this != &other) {
      basic_string_t moved(std::move(other));
      swap(moved);
    }
    return *this;
  }

  basic_string_t& operator=(const CharT* text) {
    if (!text) {
      clear();
      return *this;
    }
    return assign(text, Traits::length(text));
  }

  // Replaces the text with n characters; the source must not lie inside this text.
  basic_string_t& assign(const CharT* text, size_type n) {
    replace_in_place(text, n);
    return *this;
  }

  // Exchanges everything (allocator, text or inline content, size, capacity).
  void swap(basic_string_t& other) noexcept {
    if (this == &other) return;
    const bool heapA = on_heap();
    const bool heapB = other.on_heap();
    CharT* dataA = m_data;
    CharT* dataB = other.m_data;
    CharT tmp[sizeof(m_inline) / sizeof(CharT)];
    std::memcpy(tmp, m_inline, sizeof(m_inline));
    std::memcpy(m_inline, other.m_inline, sizeof(m_inline));
    std::memcpy(other.m_inline, tmp, sizeof(m_inline));
    m_data = heapB ? dataB : m_inline;
    other.m_data = heapA ? dataA : other.m_inline;
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
    m_alloc.swap(other.m_alloc);
  }

  // Appends n characters; the source may lie inside this text.
  basic_string_t& append(const CharT* text, size_type n) {
    if (n == 0) return *this;
    if (m_capacity - m_size >= n) {
      Traits::move(m_data + m_size, text, n);
      set_size(m_size + n);
      return *this;
    }
    if (n >= (max_length + 1) - m_size) detail::ThrowReserveExtraLengthError();
    const size_type newCapacity = grown_capacity(m_size + n);
    CharT* block = allocate_block(newCapacity);
    Traits::copy(block, m_data, m_size);
    Traits::copy(block + m_size, text, n);
    free_heap();  // only now: the source may have been inside the old text
    m_data = block;
    m_capacity = newCapacity;
    set_size(m_size + n);
    return *this;
  }
  basic_string_t& append(const CharT* text) { return text ? append(text, Traits::length(text)) : *this; }
  basic_string_t& append(const basic_string_t& other) { return append(other.m_data, other.m_size); }

  // Appends count copies of unit; a unit beyond the character type appends nothing.
  basic_string_t& append(size_type count, std::uint32_t unit) {
    if (count == 0 || unit > static_cast<std::uint32_t>(std::numeric_limits<std::make_unsigned_t<CharT>>::max()))
      return *this;
    if (m_capacity - m_size < count) reserve_extra(nullptr, count);
    Traits::assign(m_data + m_size, count, static_cast<CharT>(unit));
    set_size(m_size + count);
    return *this;
  }

  basic_string_t& operator+=(const basic_string_t& other) { return append(other); }
  basic_string_t& operator+=(const CharT* text) { return append(text); }
  basic_string_t& operator+=(CharT c) { return append(&c, 1); }
  void push_back(CharT c) { append(&c, 1); }

  // Sets the size to n, padding with fill or cutting.
  void resize(size_type n, CharT fill = CharT()) {
    if (n > m_capacity) {
      if (n > max_length) detail::ThrowReserveExtraLengthError();
      const size_type newCapacity = grown_capacity(n);
      CharT* block = allocate_block(newCapacity);
      Traits::copy(block, m_data, m_size);
      free_heap();
      m_data = block;
      m_capacity = newCapacity;
    }
    if (n > m_size) Traits::assign(m_data + m_size, n - m_size, fill);
    set_size(n);
  }

  // Makes room for n more characters without changing text or size. The terminator is the
  // caller's to write when it sets the new size. An old heap block goes to record when given.
  void reserve_extra(detail::deferred_free_t* record, size_type n) {
    if (m_capacity - m_size >= n) return;
    if (n >= (max_length + 1) - m_size) detail::ThrowReserveExtraLengthError();
    const size_type newCapacity = grown_capacity(m_size + n);
    CharT* block = allocate_block(newCapacity);
    Traits::copy(block, m_data, m_size);
    retire_block(record);
    m_data = block;
    m_capacity = newCapacity;
  }

  // Grows the text by n characters at pos + replaced: the first pos characters and the tail from
  // pos + replaced keep their values (the tail moves n places up); the n + replaced characters
  // from pos are for the caller to fill.
  void resize_extra_at(detail::deferred_free_t* record, size_type n, size_type pos, size_type replaced) {
    if (pos > m_size) pos = m_size;
    if (replaced > m_size - pos) replaced = m_size - pos;
    const size_type tail = pos + replaced;
    if (m_capacity - m_size >= n) {
      Traits::move(m_data + tail + n, m_data + tail, m_size - tail);
      set_size(m_size + n);
      return;
    }
    if (n >= (max_length + 1) - m_size) detail::ThrowResizeExtraAtLengthError();
    const size_type newCapacity = grown_capacity(m_size + n);
    CharT* block = allocate_block(newCapacity);
    Traits::copy(block, m_data, pos);
    Traits::copy(block + tail + n, m_data + tail, m_size - tail);
    const size_type newSize = m_size + n;
    block[newSize] = CharT();
    retire_block(record);
    m_data = block;
    m_capacity = newCapacity;
    m_size = newSize;
  }

  // Sets the size after reserve_extra / resize_extra_at and writes the terminator.
  void set_size(size_type n) noexcept {
    m_size = n;
    m_data[n] = CharT();
  }

  void clear() noexcept { set_size(0); }

  const CharT* data() const noexcept { return m_data; }
  CharT* data() noexcept { return m_data; }
  const CharT* c_str() const noexcept { return m_data; }
  size_type size() const noexcept { return m_size; }
  size_type length() const noexcept { return m_size; }
  size_type capacity() const noexcept { return m_capacity; }
  bool empty() const noexcept { return m_size == 0; }
  static constexpr size_type max_size() noexcept { return max_length; }

  CharT& operator[](size_type i) noexcept { return m_data[i]; }
  const CharT& operator[](size_type i) const noexcept { return m_data[i]; }
  CharT& at(size_type i) {
    if (i >= m_size) throw std::out_of_range("oxa::basic_string_t::at");
    return m_data[i];
  }
  const CharT& at(size_type i) const {
    if (i >= m_size) throw std::out_of_range("oxa::basic_string_t::at");
    return m_data[i];
  }
  CharT* begin() noexcept { return m_data; }
  CharT* end() noexcept { return m_data + m_size; }
  const CharT* begin() const noexcept { return m_data; }
  const CharT* end() const noexcept { return m_data + m_size; }

  // The allocator the string holds (not counted for the caller); null for the C heap.
  IAllocator* get_allocator() const noexcept { return m_alloc.get(); }
  const Alloc& allocator_handle() const noexcept { return m_alloc; }

  // True while the text sits in the inline buffer.
  bool is_inline() const noexcept { return !on_heap(); }

  int compare(const basic_string_t& other) const noexcept {
    const size_type n = m_size < other.m_size ? m_size : other.m_size;
    const int c = Traits::compare(m_data, other.m_data, n);
    if (c != 0) return c;
    return m_size < other.m_size ? -1 : (m_size > other.m_size ? 1 : 0);
  }

  std::basic_string<CharT> std_string() const { return std::basic_string<CharT>(m_data, m_size); }

  friend bool operator==(const basic_string_t& a, const basic_string_t& b) noexcept {
    return a.m_size == b.m_size && Traits::compare(a.m_data, b.m_data, a.m_size) == 0;
  }
  friend bool operator!=(const basic_string_t& a, const basic_string_t& b) noexcept { return !(a == b); }
  friend bool operator<(const basic_string_t& a, const basic_string_t& b) noexcept { return a.compare(b) < 0; }
  friend bool operator==(const basic_string_t& a, const CharT* b) noexcept {
    const size_type n = b ? Traits::length(b) : 0;
    return a.m_size == n && Traits::compare(a.m_data, b ? b : a.m_data, n) == 0;
  }
  friend bool operator!=(const basic_string_t& a, const CharT* b) noexcept { return !(a == b); }

 private:
  bool on_heap() const noexcept { return m_capacity != 0 && m_data != m_inline; }

  void init_inline() noexcept {
    std::memset(m_inline, 0, sizeof(m_inline));
    m_data = m_inline;
    m_size = 0;
    m_capacity = inline_capacity;
  }

  // Construction copy: inline up to the inline capacity, else capacity max(n, 2 x inline).
  void init_copy(const CharT* text, size_type n) {
    if (n <= inline_capacity) {
      Traits::copy(m_inline, text, n);
      set_size(n);
      return;
    }
    if (n > max_length) detail::ThrowReserveExtraLengthError();
    const size_type capacity = n > min_heap_capacity ? n : min_heap_capacity;
    CharT* block = allocate_block(capacity);
    Traits::copy(block, text, n);
    m_data = block;
    m_capacity = capacity;
    set_size(n);
  }

  // max(2 x capacity, needed), never beyond the largest size.
  size_type grown_capacity(size_type needed) const noexcept {
    const size_type doubled = m_capacity > max_length / 2 ? max_length : 2 * m_capacity;
    return doubled > needed ? doubled : needed;
  }

  CharT* allocate_block(size_type capacity) {
    void* p = m_alloc.allocate((capacity + 1) * sizeof(CharT));
    if (!p) throw std::bad_alloc();
    return static_cast<CharT*>(p);
  }

  void free_heap() noexcept {
    if (on_heap()) m_alloc.deallocate(m_data);
  }

  void retire_block(detail::deferred_free_t* record) noexcept {
    if (!on_heap()) return;
    if (record)
      record->put(m_data, &m_alloc, m_capacity + 1);
    else
      m_alloc.deallocate(m_data);
  }

  // Same-allocator replacement: grows without keeping the old content. The old block is freed
  // only after the copy, so a source inside the old text stays readable.
  void replace_in_place(const CharT* text, size_type n) {
    if (n > m_capacity) {
      if (n > max_length) detail::ThrowResizeExtraAtLengthError();
      const size_type newCapacity = grown_capacity(n);
      CharT* block = allocate_block(newCapacity);
      Traits::copy(block, text, n);
      free_heap();
      m_data = block;
      m_capacity = newCapacity;
      set_size(n);
      return;
    }
    Traits::move(m_data, text, n);
    set_size(n);
  }

  CharT* m_data;
  size_type m_size;
  size_type m_capacity;
  Alloc m_alloc;
  CharT m_inline[16 / sizeof(CharT)];
};

template <class CharT, class Traits, class Alloc>
inline void swap(basic_string_t<CharT, Traits, Alloc>& a, basic_string_t<CharT, Traits, Alloc>& b) noexcept {
  a.swap(b);
}

typedef basic_string_t<char, oxa::char_traits<char>, oxa::abi_v1_allocator> string8_t;
typedef basic_string_t<char16_t, oxa::char_traits<char16_t>, oxa::abi_v1_allocator> string16_t;

static_assert(sizeof(string8_t) == 48, "framework string layout: data, size, capacity, allocator, 16-byte buffer");
static_assert(sizeof(string16_t) == 48, "framework string layout: data, size, capacity, allocator, 16-byte buffer");

extern template class basic_string_t<char, oxa::char_traits<char>, oxa::abi_v1_allocator>;
extern template class basic_string_t<char16_t, oxa::char_traits<char16_t>, oxa::abi_v1_allocator>;

}  // namespace types

using types::string16_t;
using types::string8_t;

namespace detail {
// first + "/" + second with the default allocator; no separator when first is empty or already
// ends with "/"; first unchanged when second is empty.
types::string16_t JoinPath(const types::string16_t& first, const types::string16_t& second);
}  // namespace detail

}  // namespace oxa
