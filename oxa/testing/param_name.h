// Names of parameterised GoogleTest cases that stay the same from run to run and when cases are
// added: made from what a case is about, never from its position or its bytes (which may hold heap
// addresses, and become the test's name in ctest).
#pragma once

#include <string>

namespace oxa::testing {

// Letters and digits as they are, every run of anything else one '_'; "empty" for an empty text.
inline std::string ParamName(const std::string& text) {
    std::string name;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain)
            name += c;
        else if (name.empty() || name.back() != '_')
            name += '_';
    }
    return name.empty() ? "empty" : name;
}

}  // namespace oxa::testing
