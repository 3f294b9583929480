/*
 * Formats dates with strftime into a stack buffer. The time_t overload first converts to local
 * time with localtime_r and then calls the broken-down overload, so both share its format checks
 * and exceptions.
 */
#include "vul_utils/date_to_string.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vul {
namespace utils {

namespace {

constexpr std::size_t kMaxFormatLength = 2048;
constexpr std::size_t kBufferSize = 4096;
constexpr const char* kFormatTooLong = "Format specification is too long";
// Where the local-time failure has always said it happened: fixed by the product's trace format,
// not taken from this file.
constexpr const char* kLocalTimeSource = "vul_utils/export/vul_utils/date_to_string_and_viceversa";
constexpr int kLocalTimeLine = 57;

}  // namespace

std::string DateToString(const tm& time, const char* format)
{
    // The scan stops at 2048, so 2047 characters pass and 2048 or more throw below; a null format
    // counts as empty.
    const std::size_t length = format == nullptr ? 0 : strnlen(format, kMaxFormatLength);
    if (length == 0)
        return std::string();
    if (length >= kMaxFormatLength)
        throw std::out_of_range(kFormatTooLong);

    char buffer[kBufferSize];
    const std::size_t written = strftime(buffer, sizeof(buffer), format, &time);
    // strftime returns 0 both for a result that does not fit and for an empty one, so the two
    // cannot be told apart here.
    if (written == 0)
        throw std::out_of_range(kFormatTooLong);
    return std::string(buffer, written);
}

std::string DateToString(time_t seconds, const char* format)
{
    tm local {};
    if (localtime_r(&seconds, &local) == nullptr) {
        // Saved before the message is built, since the allocations may change errno.
        const int error = errno;
        throw std::system_error(error, std::system_category(),
                                std::string("System funcction '::localtime_r' ends with error. In ") + kLocalTimeSource +
                                    ":" + std::to_string(kLocalTimeLine));
    }
    return DateToString(local, format);
}

}  // namespace utils
}  // namespace vul
