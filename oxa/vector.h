/*
 * Implements a growable array that keeps its elements in one block obtained from, and returned to,
 * its own allocator handle. Growth builds a second vector on the same allocator, fills it and
 * swaps it in, so the old elements and block go away when that temporary is destroyed. Assignment
 * uses the same swap, which carries the allocator along with the block. Methods that add elements
 * advance the end pointer only after an element is constructed, so cleanup after a throw sees
 * exactly the live elements.
 */
#pragma once

// The framework vector: begin, end, end of storage and a counted allocator handle, 32 bytes.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "oxa/allocator.h"

namespace oxa {
namespace types {

namespace detail {
struct vector_layout;
}  // namespace detail

// The three pointers are either all null or satisfy m_begin <= m_end <= m_capEnd. Elements from
// m_begin up to m_end are constructed; the room from there to m_capEnd is raw memory, which is why
// additions use placement new and not assignment.
template <class T, class Alloc = oxa::abi_v1_allocator>
class vector_t {
public:
    typedef T value_type;
    typedef std::size_t size_type;
    typedef T* iterator;
    typedef const T* const_iterator;
    typedef T& reference;
    typedef const T& const_reference;

    vector_t() noexcept = default;
    explicit vector_t(IAllocator* allocator) noexcept : m_alloc(allocator) {}
    explicit vector_t(const Alloc& allocator) noexcept : m_alloc(allocator) {}

    // Exactly count elements copied in order from the array.
    vector_t(const T* items, size_type count, IAllocator* allocator = nullptr) : m_alloc(allocator) {
        construct_from(items, count);
    }
    vector_t(const T* items, size_type count, const Alloc& allocator) : m_alloc(allocator) {
        construct_from(items, count);
    }
    vector_t(std::initializer_list<T> items, IAllocator* allocator = nullptr) : m_alloc(allocator) {
        construct_from(items.begin(), items.size());
    }

    // A copy in storage of the same allocator.
    vector_t(const vector_t& other) : m_alloc(other.m_alloc) {
        // Were the pointers reversed, size() would turn the negative difference into a huge
        // unsigned count, so the order is tested before size() is used.
        if (other.m_end < other.m_begin)
            throw std::length_error("construct");
        construct_from(other.m_begin, other.size());
    }

    // Takes the block over; both vectors keep a reference on the allocator.
    vector_t(vector_t&& other) noexcept : m_begin(other.m_begin), m_end(other.m_end), m_capEnd(other.m_capEnd), m_alloc(other.m_alloc) {
        // With null pointers the source is an empty vector: its destructor frees nothing, and it
        // can grow again because it still has its allocator.
        other.m_begin = other.m_end = other.m_capEnd = nullptr;
    }

    ~vector_t() { release_block(); }

    // The destination ends up with a copy in the source's allocator; unchanged when the copy fails.
    vector_t& operator=(const vector_t& other) {
        if (this != &other) {
            vector_t copy(other);
            swap(copy);
        }
        return *this;
    }

    // The old block ends up in moved after the swap and is released at the end of the scope,
    // through the allocator it came from.
    vector_t& operator=(vector_t&& other) noexcept {
        if (this != &other) {
            vector_t moved(std::move(other));
            swap(moved);
        }
        return *this;
    }

    // The allocator handle must travel with the pointers, because release_block frees the block
    // through the handle stored beside it.
    void swap(vector_t& other) noexcept {
        std::swap(m_begin, other.m_begin);
        std::swap(m_end, other.m_end);
        std::swap(m_capEnd, other.m_capEnd);
        m_alloc.swap(other.m_alloc);
    }

    // The largest count for which count * sizeof(T) does not wrap. Growth and construction test
    // against it before they compute a byte size.
    static constexpr size_type max_size() noexcept { return SIZE_MAX / sizeof(T); }
    size_type size() const noexcept { return static_cast<size_type>(m_end - m_begin); }
    size_type capacity() const noexcept { return static_cast<size_type>(m_capEnd - m_begin); }
    bool empty() const noexcept { return m_begin == m_end; }

    T* data() noexcept { return m_begin; }
    const T* data() const noexcept { return m_begin; }
    iterator begin() noexcept { return m_begin; }
    iterator end() noexcept { return m_end; }
    const_iterator begin() const noexcept { return m_begin; }
    const_iterator end() const noexcept { return m_end; }

    // Unchecked: i must be below size(). at() is the variant that throws.
    T& operator[](size_type i) noexcept { return m_begin[i]; }
    const T& operator[](size_type i) const noexcept { return m_begin[i]; }
    T& at(size_type i) {
        if (i >= size())
            throw std::out_of_range("oxa::vector_t::at()");
        return m_begin[i];
    }
    const T& at(size_type i) const {
        if (i >= size())
            throw std::out_of_range("oxa::vector_t::at() const");
        return m_begin[i];
    }
    // front(), back() and pop_back() need a non-empty vector; none of them tests for it.
    T& front() noexcept { return *m_begin; }
    const T& front() const noexcept { return *m_begin; }
    T& back() noexcept { return m_end[-1]; }
    const T& back() const noexcept { return m_end[-1]; }

    IAllocator* get_allocator() const noexcept { return m_alloc.get(); }
    const Alloc& allocator_handle() const noexcept { return m_alloc; }

    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }

    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (m_end == m_capEnd) {
            // The new element is built first: it may be made from an element of this vector.
            T value(std::forward<Args>(args)...);
            // After this call m_end points into the new block. If the growth throws, the vector
            // still has its old block and elements.
            grow_to(grown_capacity(1));
            ::new (static_cast<void*>(m_end)) T(std::move(value));
        } else {
            ::new (static_cast<void*>(m_end)) T(std::forward<Args>(args)...);
        }
        ++m_end;
        return m_end[-1];
    }

    // Appends copies of [first, last); a range that runs backwards throws "vector::append".
    void append(const T* first, const T* last) {
        if (last < first)
            throw std::length_error("vector::append");
        const size_type n = static_cast<size_type>(last - first);
        if (n == 0)
            return;
        if (n > max_size() - size())
            throw std::length_error("vector::append");
        // When the room suffices, no existing element moves, so even a source range inside this
        // vector stays valid while it is copied.
        if (n > static_cast<size_type>(m_capEnd - m_end)) {
            // The source may lie inside this vector: copy into the new block before the old one goes.
            vector_t grown(m_alloc);
            grown.allocate_block(grown_capacity(n));
            grown.copy_in(m_begin, size());
            grown.copy_in(first, n);
            // The old elements and their block pass to grown and are released on return. Had a
            // copy thrown before this point, grown would have freed the new block and this vector
            // would be unchanged.
            swap(grown);
            return;
        }
        copy_in(first, n);
    }

    // Grows to exactly n, without the doubling of grown_capacity, and never shrinks. An n above
    // max_size() throws std::length_error.
    void reserve(size_type n) {
        if (n > capacity())
            grow_to(n);
    }

    void resize(size_type n) {
        if (n < size()) {
            truncate(n);
            return;
        }
        reserve(n);
        // m_end moves on after each construction, so if T() throws, the elements made so far
        // remain part of the vector.
        while (size() < n) {
            ::new (static_cast<void*>(m_end)) T();
            ++m_end;
        }
    }

    void resize(size_type n, const T& fill) {
        if (n < size()) {
            truncate(n);
            return;
        }
        if (n > capacity()) {
            // fill may refer to an element of this vector, whose storage goes away in grow_to, so
            // it is copied first. The path below, where the capacity suffices, can read it
            // directly.
            const T copy(fill);
            grow_to(n);
            while (size() < n) {
                ::new (static_cast<void*>(m_end)) T(copy);
                ++m_end;
            }
            return;
        }
        while (size() < n) {
            ::new (static_cast<void*>(m_end)) T(fill);
            ++m_end;
        }
    }

    void pop_back() noexcept {
        --m_end;
        m_end->~T();
    }

    // Destroys the elements but keeps the block, so the capacity is unchanged.
    void clear() noexcept { truncate(0); }

    // Moves the tail down over the gap, then destroys the leftovers at the end. Erasing positions
    // 1 and 2 of {1, 2, 3, 4, 5} moves 4 and 5 to positions 1 and 2 and truncates to 3, leaving
    // {1, 4, 5}.
    iterator erase(iterator first, iterator last) {
        if (first == last)
            return first;
        iterator out = first;
        for (iterator in = last; in != m_end; ++in, ++out)
            *out = std::move(*in);
        truncate(static_cast<size_type>(out - m_begin));
        return first;
    }
    iterator erase(iterator pos) { return erase(pos, pos + 1); }

    iterator insert(iterator pos, const T& value) {
        // pos is turned into an index first, because emplace_back may replace the block and leave
        // pos dangling.
        const size_type index = static_cast<size_type>(pos - m_begin);
        emplace_back(value);
        // Swaps the appended element down to its place: inserting x at index 1 of {a, b, c} goes
        // through {a, b, c, x} and {a, b, x, c} to {a, x, b, c}.
        for (size_type i = size() - 1; i > index; --i)
            std::swap(m_begin[i], m_begin[i - 1]);
        return m_begin + index;
    }

    // Compares sizes and elements only; capacity and allocator play no part.
    friend bool operator==(const vector_t& a, const vector_t& b) {
        if (a.size() != b.size())
            return false;
        for (size_type i = 0; i < a.size(); ++i) {
            if (!(a.m_begin[i] == b.m_begin[i]))
                return false;
        }
        return true;
    }
    friend bool operator!=(const vector_t& a, const vector_t& b) { return !(a == b); }

private:
    friend struct detail::vector_layout;

    // Growth: max(2 x capacity, size + extra), at least 4 elements.
    size_type grown_capacity(size_type extra) const {
        // Tested as a subtraction so that size() + extra below cannot overflow. With size and
        // capacity both 10, one more element gives 20 by doubling, while 25 more give 35; an empty
        // vector without a block starts at 4.
        if (extra > max_size() - size())
            throw std::length_error("vector::append");
        size_type wanted = size() + extra;
        size_type doubled = capacity() <= max_size() / 2 ? capacity() * 2 : max_size();
        size_type result = doubled > wanted ? doubled : wanted;
        return result < 4 ? 4 : result;
    }

    // Overwrites the pointers without freeing anything, so it may only be called on a vector that
    // has no block. count must already be within max_size().
    void allocate_block(size_type count) {
        void* block = m_alloc.allocate(count * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        m_begin = m_end = static_cast<T*>(block);
        m_capEnd = m_begin + count;
    }

    // Copies n elements to the end; room must suffice. When one copy throws, the copies made by
    // this call are destroyed again and the vector is as before.
    void copy_in(const T* items, size_type n) {
        T* const start = m_end;
        try {
            for (size_type i = 0; i < n; ++i) {
                ::new (static_cast<void*>(m_end)) T(items[i]);
                ++m_end;
            }
        } catch (...) {
            while (m_end != start) {
                --m_end;
                m_end->~T();
            }
            throw;
        }
    }

    // Called from constructors only. With a count of 0 nothing is allocated and items is not read.
    void construct_from(const T* items, size_type count) {
        if (count > max_size())
            throw std::length_error("construct");  // the handle releases the allocator
        if (count == 0)
            return;
        allocate_block(count);
        try {
            copy_in(items, count);
        } catch (...) {
            // A constructor that throws does not get its destructor run, so the block has to be
            // freed here. copy_in has already destroyed the copies it made.
            m_alloc.deallocate(m_begin);
            m_begin = m_end = m_capEnd = nullptr;
            throw;
        }
    }

    // Moves the elements into a block of `count` (moves that may throw are copies instead).
    void grow_to(size_type count) {
        if (count > max_size())
            throw std::length_error("vector::append");
        vector_t grown(m_alloc);
        grown.allocate_block(count);
        // Moves that cannot throw leave no half-moved state to undo. Otherwise the elements are
        // copied, so the old block stays intact until the swap if a copy fails.
        if constexpr (std::is_nothrow_move_constructible<T>::value) {
            for (T* p = m_begin; p != m_end; ++p) {
                ::new (static_cast<void*>(grown.m_end)) T(std::move(*p));
                ++grown.m_end;
            }
        } else {
            grown.copy_in(m_begin, size());
        }
        swap(grown);
    }

    // n must not exceed size(). The capacity stays, and the destroyed slots become raw memory
    // again.
    void truncate(size_type n) noexcept {
        T* const keep = m_begin + n;
        // Elements are destroyed first to last.
        for (T* p = keep; p != m_end; ++p)
            p->~T();
        m_end = keep;
    }

    // Elements are destroyed before their memory is returned. The pointers are nulled afterwards,
    // so a second call would do nothing.
    void release_block() noexcept {
        truncate(0);
        if (m_begin)
            m_alloc.deallocate(m_begin);
        m_begin = m_end = m_capEnd = nullptr;
    }

    T* m_begin = nullptr;
    T* m_end = nullptr;
    T* m_capEnd = nullptr;
    // Declared last because the byte layout checks expect the allocator at offset 24, after the
    // three pointers.
    Alloc m_alloc;
};

template <class T, class A>
inline void swap(vector_t<T, A>& a, vector_t<T, A>& b) noexcept {
    a.swap(b);
}

// The byte vector held by a variant.
typedef vector_t<std::uint8_t> byte_vector_t;

}  // namespace types

using types::vector_t;

}  // namespace oxa
