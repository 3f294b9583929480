/*
 * Turns a variant into text by switching on its type tag and reading the value with the matching
 * get_if. Numbers go through one stack buffer, dates through two oxa conversions and DateToString,
 * and narrow text through a byte filter that depends on the current locale. A tag without a case
 * ends in an exception, so a new kind needs its own branch here.
 */
#include "vul_common/variant_to_string.h"

#include <cinttypes>
#include <cstdio>
#include <cwchar>
#include <ctime>
#include <stdexcept>

#include "oxa/datetime.h"
#include "oxa/text.h"
#include "vul_utils/date_to_string.h"

namespace {

// Bytes that start no valid multibyte character of the current locale become '?'.
std::string ReplaceInvalidBytes(const oxa::types::string8_t& text) {
    std::string out;
    out.reserve(text.size());
    std::mbstate_t state{};
    const char* data = text.data();
    std::size_t i = 0;
    while (i < text.size()) {
        // mbrtowc returns 0 for a NUL, which would fall into the '?' branch below, so embedded
        // NULs are copied here first.
        if (data[i] == '\0') {
            out.push_back('\0');
            ++i;
            continue;
        }
        wchar_t wide = 0;
        const std::size_t n = std::mbrtowc(&wide, data + i, text.size() - i, &state);
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0) {
            out.push_back('?');
            state = std::mbstate_t{};
            ++i;
            continue;
        }
        out.append(data + i, n);
        i += n;
    }
    return out;
}

}  // namespace

std::string VariantToString(const oxa::types::variant_t& value) {
    using oxa::types::variant_t;
    // The longest number, such as -9223372036854775808, takes 20 characters and the terminating
    // NUL.
    char buffer[32];
    switch (value.type()) {
        case variant_t::vt_bool:
            return *value.get_if<bool>() ? "Yes" : "No";
        case variant_t::vt_int32:
            std::snprintf(buffer, sizeof buffer, "%d", *value.get_if<std::int32_t>());
            return buffer;
        case variant_t::vt_int64:
            std::snprintf(buffer, sizeof buffer, "%" PRId64, *value.get_if<std::int64_t>());
            return buffer;
        case variant_t::vt_uint32:
            std::snprintf(buffer, sizeof buffer, "%u", *value.get_if<std::uint32_t>());
            return buffer;
        case variant_t::vt_uint64:
            std::snprintf(buffer, sizeof buffer, "%" PRIu64, *value.get_if<std::uint64_t>());
            return buffer;
        case variant_t::vt_datetime: {
            const oxa::LocalDateTime local =
                oxa::datetime::ToPosixTime(value.get_if<oxa::types::variant_datetime_t>()->ticks);
            std::tm broken{};
            oxa::datetime::ToBrokenDownLocalTime(local, broken);
            return vul::utils::DateToString(broken, "%Y-%m-%d %H:%M:%S");
        }
        case variant_t::vt_string8:
            return ReplaceInvalidBytes(*value.get_if<oxa::types::string8_t>());
        case variant_t::vt_string16:
            return oxa::text::ToNativeString(*value.get_if<oxa::types::string16_t>());
        default:
            throw std::invalid_argument("Unknown type in VariantToString");
    }
}
