#pragma once

namespace oxa {

// Base of framework classes whose instances own resources and must never be copied or moved by value.
class NonCopyable {
protected:
    NonCopyable() = default;
    ~NonCopyable() = default;

public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

}  // namespace oxa
