/*
 * Copies a text byte by byte, swapping seven control characters for two-character escapes taken
 * from a fixed table.
 */
#include "vul_utils/control_characters.h"

#include <utility>
#include <vector>

namespace vul::tools {

std::string EscapeControlCharacters(const std::string& text)
{
    // Built once, on the first call. A backslash has no entry, so a backslash followed by n reads
    // the same as an escaped line feed.
    static const std::vector<std::pair<char, std::string>> kReplacements = {
        {'\a', "\\a"}, {'\b', "\\b"}, {'\t', "\\t"}, {'\n', "\\n"},
        {'\v', "\\v"}, {'\f', "\\f"}, {'\r', "\\r"},
    };
    std::string result;
    result.reserve(text.size());
    for (const char byte : text) {
        const std::string* replacement = nullptr;
        for (const auto& pair : kReplacements) {
            if (pair.first == byte) {
                replacement = &pair.second;
                break;
            }
        }
        if (replacement != nullptr)
            result += *replacement;
        else
            result += byte;
    }
    return result;
}

}  // namespace vul::tools
