// Small host-facing operations of the product library.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"
#include "oxa/vector.h"
#include "vul_common/users_and_groups.h"

namespace vul::tools {

// A settings line without a key=value form; what() is the line itself.
class InvalidKeyValueException : public std::exception {
public:
    explicit InvalidKeyValueException(std::string line) : m_line(std::move(line)) {}
    ~InvalidKeyValueException() override = default;
    const char* what() const noexcept override { return m_line.c_str(); }

private:
    std::string m_line;
};

// Splits at the first "=" and trims white space of both parts. Throws InvalidKeyValueException
// when there is no "=" or the line begins with it.
void SplitKeyValue(const std::string& line, std::string& key, std::string& value);

// Switches the process locale (setlocale(LC_ALL)) and LC_ALL to the name, "C" for a null or empty
// name. 0, or 0x8000004B with the locale unchanged.
result_t SetProcessLocale(const char* localeName);

// The path of the running program (/proc/self/exe). Throws std::runtime_error.
oxa::types::string8_t GetExecutablePath();

// Traces and raises SIGSEGV so that the crash handler writes a dump.
result_t WriteDumpAndDie(oxa::IServiceLocator* locator);

// The installation state 0..9 from the installation links of the product's data folder.
std::int32_t GetInstallState();
std::int32_t GetInstallState(const std::string& productDataFolder);

struct UpgradeInfo {
    std::string version;
    std::string restartCommand;
};

// The upgrade description; nothing when the file does not exist. A malformed file throws the INI
// reader's exception.
std::optional<UpgradeInfo> ReadUpgradeInfo();
std::optional<UpgradeInfo> ReadUpgradeInfo(const std::string& upgradeIniPath);

bool IsContainerInstallation();
bool IsContainerInstallation(const std::string& markerPath);

// The effective user id is 0.
bool IsRoot();

// 0 when a line of the module list begins with the name, 1 when none does, 0x80010102 when the
// list cannot be read.
result_t IsKernelModuleLoaded(const std::string& moduleName);
result_t IsKernelModuleLoaded(const std::string& moduleName, const std::string& modulesPath);
bool IsRedirfsLoaded();

// Glob flags.
inline constexpr int kGlobPathName = 1;
inline constexpr int kGlobNoEscape = 2;
inline constexpr int kGlobPeriod = 4;

// A subset of fnmatch ("*", "?", "\"; no bracket expressions): 0 match, 1 no match.
int GlobMatch(const char* pattern, const char* text, int flags);

using TextList = oxa::types::vector_t<oxa::types::string8_t>;

// 0 when the mask matches, else 0x8000004B.
result_t MatchMask(const oxa::types::string8_t& mask, const oxa::types::string8_t& text);
result_t MatchMaskAny(const oxa::types::string8_t& mask, const TextList& texts);
// As MatchMaskAny with a "/" put before a mask that does not begin with one.
result_t MatchAbsoluteMaskAny(const char* mask, std::size_t maskLength, const TextList& texts);
bool IsValidMask(const char* mask);

// The text after the last "."; the whole name when it holds none.
std::string GetLastNameComponent(const std::string& dottedName);

// Both paths name the same file (device and inode, following links).
bool IsSameFile(const oxa::types::string8_t& first, const oxa::types::string8_t& second);

// The path is one of the product's executables (by identity, so links count too).
bool IsProductExecutable(const oxa::types::string8_t& path);
bool IsProductExecutable(const oxa::types::string8_t& path, const std::vector<std::string>& executables);

std::int64_t GetMonotonicNanoseconds();
std::int64_t GetMonotonicSeconds();

// The owner of a process, through the framework's process manager.
result_t GetProcessUserInfo(oxa::IServiceLocator* locator, std::uint32_t pid, UserInfo& out);
std::optional<UserInfo> GetProcessUser(oxa::IServiceLocator* locator, std::uint32_t pid);

// Advances index and takes the argument there, unless none is left or it begins with "--".
bool ReadNextArgument(int argc, char** argv, int& index, std::string& out);

}  // namespace vul::tools
