#pragma once

// An optional value whose move leaves the source without a value. std::optional keeps a moved-from
// value present, which for a record part like an event's user would leave an empty-named user
// behind in every moved-from record. The value is stored first and the presence flag behind it.

#include <new>
#include <type_traits>
#include <utility>

namespace vul {

template <typename T>
class ClearingOptional {
  public:
    ClearingOptional() noexcept {}
    ClearingOptional(const T& value) { emplace(value); }
    ClearingOptional(T&& value) { emplace(std::move(value)); }

    ClearingOptional(const ClearingOptional& other) {
        if (other.m_present) emplace(other.m_value);
    }
    ClearingOptional(ClearingOptional&& other) noexcept(std::is_nothrow_move_constructible_v<T>) {
        TakeFrom(other);
    }

    ClearingOptional& operator=(const ClearingOptional& other) {
        if (this != &other) {
            if (other.m_present) {
                // Copy first, so a failed copy leaves this unchanged.
                T copy(other.m_value);
                reset();
                emplace(std::move(copy));
            } else {
                reset();
            }
        }
        return *this;
    }
    ClearingOptional& operator=(ClearingOptional&& other) noexcept(std::is_nothrow_move_constructible_v<T>) {
        if (this != &other) {
            reset();
            TakeFrom(other);
        }
        return *this;
    }

    ~ClearingOptional() { reset(); }

    template <typename... Args>
    T& emplace(Args&&... args) {
        reset();
        ::new (static_cast<void*>(&m_value)) T(std::forward<Args>(args)...);
        m_present = true;
        return m_value;
    }

    void reset() noexcept {
        if (m_present) {
            m_value.~T();
            m_present = false;
        }
    }

    bool has_value() const noexcept { return m_present; }
    explicit operator bool() const noexcept { return m_present; }

    // Only when a value is present.
    T& operator*() noexcept { return m_value; }
    const T& operator*() const noexcept { return m_value; }
    T* operator->() noexcept { return &m_value; }
    const T* operator->() const noexcept { return &m_value; }

  private:
    void TakeFrom(ClearingOptional& other) noexcept(std::is_nothrow_move_constructible_v<T>) {
        if (other.m_present) {
            ::new (static_cast<void*>(&m_value)) T(std::move(other.m_value));
            m_present = true;
            other.reset();
        }
    }

    union {
        T m_value;
    };
    bool m_present = false;
};

}  // namespace vul
