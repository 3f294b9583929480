// Reads the product INI files into the start-up data and moves the trace folder of ordinary users
// to a folder of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <boost/optional.hpp>
#include <boost/property_tree/ptree.hpp>

#include "vul_common/app_settings.h"
#include "vul_common/product_paths.h"
#include "vul_common/startup_data.h"

namespace vul::tools {

// Fills the tree from the INI file when the file exists; a file that exists but cannot be read or
// parsed throws the reader's exception.
void ReadIniFileIfExists(const std::string& path, boost::property_tree::ptree& tree);

}  // namespace vul::tools

namespace vul::loader {

// The files and folders the reader uses; the defaults are the product's.
struct StartupPaths {
    std::string productIni = vul::paths::kProductIniFile;
    std::string agreementsIni = vul::paths::kAgreementsIniFile;
    std::string perUserTraceParent = vul::paths::kPerUserTraceParent;
};

// Reads both files, applies them when `data` is given, then fixes the trace folder. Never fails:
// every problem leaves the defaults in place.
void ReadStartupData(vul::settings::AppSettings& settings, StartupData* data);
void ReadStartupData(vul::settings::AppSettings& settings);
void ReadStartupData(vul::settings::AppSettings& settings, StartupData* data, int localeApplied);
// Reads both files and applies them; no trace-folder fix.
void ReadStartupData(StartupData& data);
// The same with the files and folders and the user id given by the caller.
void ReadStartupData(vul::settings::AppSettings& settings, StartupData* data, const StartupPaths& paths,
                     std::uint32_t uid);

// The trace folder: kept for uid 0 when it is writable; otherwise the per-user parent followed by
// the user id. Only the path is set here: the trace configuration creates and checks the folder
// when traces are wanted.
void FixTraceFolder(vul::settings::AppSettings& settings, std::uint32_t uid, const std::string& perUserParent);

void ReadProductIniFile(boost::property_tree::ptree& tree);
void ReadAgreementsIniFile(boost::property_tree::ptree& tree);

// Copies the product keys and the agreement into the start-up data; a key that is missing or whose
// text is not accepted keeps the field's value.
void ApplyProductIni(const boost::property_tree::ptree& product, const boost::property_tree::ptree& agreements,
                     StartupData& data);

// Hexadecimal int32: optional white space, sign and "0x", hex digits up to the first other character.
std::optional<std::int32_t> GetOptionalHexInt(const boost::property_tree::ptree& tree, const std::string& path);
// 8-4-4-4-12 hex digits, optionally in braces, as 16 bytes in the order of the text.
std::optional<Identifier> GetOptionalGuid(const boost::property_tree::ptree& tree, const std::string& path);

// yes/true (any case) or "1"; no/false (any case) or "0"; anything else gives nothing.
struct IniBoolTranslator {
    typedef std::string internal_type;
    typedef bool external_type;
    boost::optional<bool> get_value(const std::string& text) const;
};

// The text, with one pair of enclosing double quotes removed.
struct IniStringTranslator {
    typedef std::string internal_type;
    typedef std::string external_type;
    boost::optional<std::string> get_value(const std::string& text) const;
};

}  // namespace vul::loader
