#pragma once

// strftime wrappers for the dates that pages, pop-ups and reports show.

#include <ctime>
#include <string>

namespace vul {
namespace utils {

// The broken-down time formatted with a strftime format. An empty format gives an empty text; a
// format of 2048 characters or more, or an empty or oversized result, throws std::out_of_range
// "Format specification is too long".
std::string DateToString(const tm& time, const char* format);

// The local time of a count of seconds since 1970, formatted as above. A local time that cannot be
// formed throws std::system_error with the C library's error number.
std::string DateToString(time_t seconds, const char* format);

}  // namespace utils
}  // namespace vul
