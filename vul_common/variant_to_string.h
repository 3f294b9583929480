// The common text form of a framework variant in settings and event texts.
#pragma once

#include <string>

#include "oxa/variant.h"

// bool "Yes"/"No"; int32, int64, uint32 and uint64 in decimal; a date and time (ticks since 1601,
// UTC) as local "%Y-%m-%d %H:%M:%S"; narrow text with each byte that starts no valid character of
// the current locale as '?'; UTF-16 text in the native encoding. Any other kind (references
// included) throws std::invalid_argument "Unknown type in VariantToString"; the date conversions
// throw their own errors.
std::string VariantToString(const oxa::types::variant_t& value);
