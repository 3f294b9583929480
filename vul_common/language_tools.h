// The interface language: taken out of a POSIX locale name and limited to the shipped languages.
#pragma once

#include <string>
#include <vector>

#include "oxa/result.h"

namespace vul::tools {

// Takes the language ("en" of "en_US.UTF-8") and the locale without its codeset ("en_US") out of
// a locale name. `language` is expected empty on entry. Returns 0, or 0x80000046 when the name
// holds no language; on failure the outs keep what was taken up to that point.
result_t ParseLocale(const char* localeName, std::string& language, std::string& localeWithoutCodeset);

// The languages the product ships, as written in the product's list ("En", "Ru").
std::vector<std::string> GetSupportedLangs();

// The language itself when the product ships it (exact, case-sensitive match), else "en".
std::string ConvertToSupportedLang(const std::string& language);

}  // namespace vul::tools
