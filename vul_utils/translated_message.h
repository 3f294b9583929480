#pragma once

// User-facing messages of commands and product results: a catalogue message filled with one
// argument, and result codes as hexadecimal text and as their localized message. None of these
// functions throws: where formatting fails they give a fixed marker text, so that a caller can
// always put something into an exception message or a trace line.

#include <cstdint>
#include <string>
#include <unordered_map>

#include <boost/format.hpp>

#include "oxa/result.h"
#include "oxa/string.h"
#include "platform/include/localization/localization.h"

namespace vul {

// What trFormat gives for a message that cannot be formatted with its one argument.
inline constexpr const char* kTrFormatFailedMarker = "7b3c8d00-7a6d-4291-bc54-7c8a3bfbdbfe";
// What ResultCodeToHexString gives when the text cannot be written.
inline constexpr const char* kHexStringFailedMarker = "09e9f25f-5162-469d-af78-9cdac3fdec39";

namespace detail {

inline const char* FormatArgument(const oxa::types::string8_t& text) { return text.c_str(); }
inline const char* FormatArgument(const char* text) { return text != nullptr ? text : ""; }
inline const char* FormatArgument(char* text) { return text != nullptr ? text : ""; }
template <typename T>
const T& FormatArgument(const T& value) { return value; }

// The marker of trFormat; the empty text when not even that can be had.
inline std::string FormatFailedMarker() noexcept
{
    try {
        return kTrFormatFailedMarker;
    } catch (...) {
        return std::string();
    }
}

}  // namespace detail

// The message text with its one placeholder filled, or the marker: a malformed directive, or one
// that asks for a second argument, gives the marker; a surplus argument is dropped.
template <typename T>
std::string FormatMessageText(const std::string& text, const T& argument) noexcept
{
    try {
        boost::format format(text);  // parsed with every check on
        format.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        format % detail::FormatArgument(argument);
        return format.str();
    } catch (...) {
        return detail::FormatFailedMarker();
    }
}

// The catalogue message id in the current interface language, filled with the argument (a framework
// 8-bit string up to its first NUL, a C string, where null writes nothing, a std::string whole, or a
// number as its directive asks).
template <typename T>
std::string trFormat(Msg id, uint32_t count, const T& argument) noexcept
{
    std::string text;
    try {
        text = TranslationInnards::Tr(id, count);
    } catch (...) {
        return detail::FormatFailedMarker();
    }
    return FormatMessageText(text, argument);
}

// "0x" and the code's 32 bits in lower-case hex without leading zeros; 0 gives "0".
std::string ResultCodeToHexString(const result_t& code) noexcept;

// The localized message of a result code: its own message when it has one, a message naming the
// code when it is one of those, else the general message naming the code.
std::string ResultCodeToText(result_t code);

using ResultCodeMessageMap = std::unordered_map<result_t, Msg>;
// Codes with a message of their own.
extern const ResultCodeMessageMap ResultCodeMessageIds;
// Codes whose message names the code.
extern const ResultCodeMessageMap ResultCodeMessageIdsWithCode;

}  // namespace vul
