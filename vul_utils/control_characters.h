#pragma once

// Control characters of path-like texts made visible: bell, backspace, tab, line feed, vertical
// tab, form feed and carriage return become a backslash and their letter (\a \b \t \n \v \f \r).

#include <string>

namespace vul::tools {

// Every other byte is copied as it is.
std::string EscapeControlCharacters(const std::string& text);

}  // namespace vul::tools
